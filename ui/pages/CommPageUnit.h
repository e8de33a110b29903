// The base of every content page of the main window.
//
// The page host creates a page by class name, gives it its navigation values
// (PageAdmin, PageTag, BusinessTag, ParamTag, LongParam) and calls its
// ActivatePage each time it becomes the active page: when it is created, on
// back and forward, and when the main window refreshes it. ActivatePage runs
// the steps InitializeVar, InitializeVcl, BeforeLoadData, LoadData,
// AfterLoadData, SetControlsState, SetControlsEvent; a page reads its data in
// LoadData and never in its constructor (the navigation values are not set
// there yet).
//
// The page's content goes into pnlbackgroud. Above it sits the warning bar
// PnlTopHint, which shows alerts one at a time; "本月不提醒" defers the shown
// alert through the alert model. A page's actions are QActions added to the
// page itself (QWidget::addAction).
#pragma once

#include "VtFormDisplay.h"
#include "VtUtils.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QChart;
class QLabel;
class QToolButton;
class TVtHintBalloonControl;

// One warning of the bar: its text and the alert pool row it came from.
struct TTopWarnItem
{
    QString Text;
    int PoolID = 0;
};

class TCommPage : public QWidget
{
    Q_OBJECT
public:
    explicit TCommPage(QWidget *parent = nullptr);
    ~TCommPage() override;

    // The activation template; see the top of this file. An error in a step
    // leaves the later steps undone and reaches the caller.
    virtual void ActivatePage();

    // Clears a chart and gives it the flat look of the program's charts.
    virtual void ResetChart(QChart *AChart);
    // The main window's "打印当前页面" runs Print on the active page when
    // CanPrinted; pages set their print titles in SetPrintParam.
    virtual void Print();
    virtual void SetPrintParam();
    // Runs on the active page after the program's look changed.
    virtual void LoadSkinColor();

    // A transaction dialog saved a new transaction (RecordAdded) or changed
    // one (RecordChanged) while this page was the current page. Called
    // synchronously while the dialog's database transaction is still open,
    // with the transaction's (possibly new) ID. Nothing in the base.
    virtual void RecordAdded(int tranId);
    virtual void RecordChanged(int tranId);

    // Whether what the page shows no longer exists (the account of a
    // register deleted since the page was made): the page host's back and
    // forward pass over such a page. False in the base.
    virtual bool SubjectGone() const;

    // Opens another page in the host that created this one.
    void ShowPage(TPageTag APageTag, int ABusinessTag = 0, const QString &AParamTag = QString(),
                  const QString &ALongParam = QString());
    // Appends a warning with its alert pool row and shows the bar.
    void AddTopWarn(int APoolID, const QString &AWarnStr);
    // An information balloon "提示" under the control, closing after
    // ADuration milliseconds (0: when clicked).
    void HintInfo(QWidget *AControl, const QString &AHintStr, int ADuration);

    // --- navigation values, set by the host before the first activation
    TVtPageDisplay *PageAdmin() const { return FPageAdmin; }
    void SetPageAdmin(TVtPageDisplay *value) { FPageAdmin = value; }
    TPageTag PageTag() const { return FPageTag; }
    void SetPageTag(TPageTag value) { FPageTag = value; }
    // The object the page shows (an account ID, for example).
    int BusinessTag() const { return FBusinessTag; }
    void SetBusinessTag(int value) { FBusinessTag = value; }
    QString ParamTag() const { return FParamTag; }
    void SetParamTag(const QString &value) { FParamTag = value; }
    QString LongParam() const { return FLongParam; }
    void SetLongParam(const QString &value) { FLongParam = value; }

    int BusinessVersion() const { return FBusinessVersion; }
    void SetBusinessVersion(int value) { FBusinessVersion = value; }
    int HelpTag() const { return FHelpTag; }
    void SetHelpTag(int value) { FHelpTag = value; }
    bool CanPrinted() const { return FCanPrinted; }
    void SetCanPrinted(bool value) { FCanPrinted = value; }

    const QList<TTopWarnItem> &WarnList() const { return FWarnList; }
    // Index of the warning shown.
    int CurrentTopHint() const { return FCurrentTopHint; }

    // The page's help topic; the main window takes it when the page is added.
    QString TopicID;

    // --- components (object names as the design names them)
    QFrame *pnlbackgroud = nullptr;
    QFrame *PnlTopHint = nullptr;
    QLabel *ImgTopWarnFlag = nullptr;
    QLabel *LblTopWarnMain = nullptr;
    QToolButton *btnnoalert = nullptr;
    QToolButton *btnTopWarnPrior = nullptr;
    QToolButton *btnTopWarnNext = nullptr;
    QLabel *lbltopwarnsum = nullptr;
    QToolButton *btntophintclose = nullptr;
    TVtHintBalloonControl *HintBalloon = nullptr;

protected:
    // The steps of ActivatePage, in slot order; all empty in the base.
    virtual void BeforeLoadData();
    virtual void LoadData();
    virtual void AfterLoadData();
    virtual void SetControlsState();
    virtual void SetControlsEvent();
    virtual void InitializeVcl();
    virtual void InitializeVar();

    // Brings the bar in line with the warning list and the index.
    void ShowTopWarn();

    bool eventFilter(QObject *watched, QEvent *event) override;

protected slots:
    void btnTopWarnNextClick();
    void btnTopWarnPriorClick();
    void btnnoalertClick();
    void btntophintcloseClick();

private:
    void PnlTopHintResize();

    int FCurrentTopHint = 0;
    QPointer<TVtPageDisplay> FPageAdmin;
    TPageTag FPageTag = ptHomePage;
    int FBusinessTag = 0;
    int FBusinessVersion = -1;
    int FHelpTag = 0;
    QString FParamTag;
    QString FLongParam;
    QList<TTopWarnItem> FWarnList;
    bool FCanPrinted = false;
};
