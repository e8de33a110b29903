/*
 * Hosts pages inside a panel and keeps the main window's back and forward history. A navigation
 * looks its tag up in a table, gets the class of that row from the class registry, makes a new
 * widget, appends it to the hosted list and then activates it. Activation hides the old form,
 * places the new one and shows it, with scroll bars where the panel is too small. The history
 * table runs parallel to the hosted list, so a change to one needs the same change to the other.
 * The stand-alone form lives in a pointer of its own, outside that list.
 */
#include "VtFormDisplay.h"

#include "CommPageUnit.h"
#include "VtCommandGate.h"

#include "VtDialogs.h"
#include "VtError.h"
#include "VtTheme.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcUi)

// --- page table -------------------------------------------------------------------------

int TVtFormList::AddForm(int Tag, const QString &FuncName, const QString &DllName, const QString &Title,
                         const QString &Comment)
{
    // Five parallel lists make up one row, so each call must append to all of them. The tag is
    // kept as decimal text.
    FTagList << QString::number(Tag);
    FFuncNameList << FuncName;
    FDllNameList << DllName;
    FTitleList << Title;
    FCommentList << Comment;
    return int(FTagList.size()) - 1;
}

bool TVtFormList::RemoveForm(int Index)
{
    if (Index < 0 || Index >= Count())
        return false;
    // The same index goes from all five lists; leaving one out would shift its texts against the
    // tags of the later rows.
    FTagList.removeAt(Index);
    FFuncNameList.removeAt(Index);
    FDllNameList.removeAt(Index);
    FTitleList.removeAt(Index);
    FCommentList.removeAt(Index);
    return true;
}

int TVtFormList::FindForm(int Tag, QString &FuncName, QString &DllName, QString &Title, QString &Comment) const
{
    // The whole text is compared, so tag 1 does not match "12". In the history a tag can stand in
    // several rows, and the lowest one answers.
    const int row = int(FTagList.indexOf(QString::number(Tag)));
    if (row < 0)
        return -1;
    FuncName = FFuncNameList.at(row);
    DllName = FDllNameList.at(row);
    Title = FTitleList.at(row);
    Comment = FCommentList.at(row);
    return row;
}

int TVtFormList::FindDll(const QString &DllName) const
{
    for (int i = 0; i < Count(); ++i) {
        if (FDllNameList.at(i).compare(DllName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TVtFormList::FormList(int Row, int Col) const
{
    if (Row < 0 || Row >= Count())
        return QString();
    switch (Col) {
    case 0:
        return FTagList.at(Row);
    case 1:
        return FFuncNameList.at(Row);
    case 2:
        return FDllNameList.at(Row);
    case 3:
        return FTitleList.at(Row);
    default:
        return QString();
    }
}

void TVtFormList::Clear()
{
    FTagList.clear();
    FFuncNameList.clear();
    FDllNameList.clear();
    FTitleList.clear();
    FCommentList.clear();
}

// Rows are appended without clearing the list first, so a second call on the same list would
// double them.
void VtFillPageTable(TVtFormList &list)
{
    static const struct
    {
        TPageTag tag;
        const char *className;
        const char *title;
    } rows[] = {
        {ptHomePage, "THomePage", "主页"},
        {ptFuncMapPage, "TFuncMapPage", "功能地图"},
        {ptSecuObjectPage, "TSecuObjectPage", "理财资料"},
        {ptCurrencyPage, "TCurrencyPage", "货币"},
        {ptSecurityObjectPage, "TSecurityObjectPage", "股票行情"},
        {ptOpenFundObjectPage, "TOpenFundObjectPage", "基金行情"},
        {ptBondObjectPage, "TBondObjectPage", "债券行情"},
        {ptIntrustObjectPage, "TIntrustObjectPage", "信托行情"},
        {ptFinanceObjectPage, "TBankFinanceObjectPage", "银行理财产品"},
        {ptFICompanyPage, "TFICompanyPage", "公司"},
        {ptFIBankCardPage, "TFIBankCardPage", "银行卡"},
        {ptFITaxPage, "TFITaxPage", "税率"},
        {ptGoldObjectPage, "TGoldObjectPage", "贵金属"},
        {ptFISecurityFeePage, "TFISecurityFeePage", "证券交易费率"},
        {ptFISecuRightPage, "TFISecuRightPage", "权证资料"},
        {ptFIBankRatePage, "TFIBankRatePage", "银行存贷款利率"},
        {ptFIInsurePage, "TFIInsurePage", "保险产品"},
        {ptFIIntrustPage, "TFIIntrustPage", "信托产品"},
        {ptOtherInveObjectPage, "TOtherInveObjectPage", "其它投资"},
        {ptContactHomePage, "TContactHomePage", "家庭成员"},
        {ptContactPersonPage, "TContactPersonPage", "往来人员"},
        {ptContactOrganPage, "TContactOrganPage", "往来机构"},
        {ptContactBankPage, "TContactBankPage", "银行"},
        {ptContactSecurityPage, "TContactSecurityPage", "证券公司"},
        {ptContactOpenFundPage, "TContactOpenFundPage", "基金公司"},
        {ptContactInsurePage, "TContactInsurePage", "保险公司"},
        {ptContactDetailPage, "TContactDetailPage", "机构人员图表分析"},
        {ptInexCategoryPage, "TInexCategoryPage", "收支分类"},
        {ptInexCategoryDetailPage, "TInexCategoryDetailPage", "收支详情"},
        {ptPlanListPage, "TPlanListPage", "财务计划"},
        {ptAcctListPage, "TAcctListPage", "账户列表"},
        {ptAcctGridListPage, "TAcctGridListPage", "账户列表"},
        {ptSpendBookPage, "TSpendBookPage", "支出账"},
        {ptInveBookPage, "TInveBookPage", "投资一览"},
        {ptWasteBookPage, "TWasteBookPage", "流水账"},
        {ptAcctCashPage, "TAcctCashPage", "现金记账"},
        {ptAcctJuanPage, "TAcctJuanPage", "储值记账"},
        {ptAcctCardPage, "TAcctCardPage", "信用卡记账"},
        {ptAcctCurrentPage, "TAcctCurrentPage", "活期记账"},
        {ptAcctFixPage, "TAcctFixPage", "定期记账"},
        {ptAcctFixListPage, "TBaseMultiEnterPage", "定期存单列表"},
        {ptAcctForeignPage, "TAcctForeignPage", "外汇交易"},
        {ptAcctSecuCashPage, "TAcctSecuCashPage", "证券资金（内置）"},
        {ptAcctSecurityPage, "TAcctSecurityPage", "上市证券"},
        {ptAcctOpenFundPage, "TAcctOpenFundPage", "开放式基金"},
        {ptAcctBondPage, "TAcctBondPage", "债券"},
        {ptAcctBankFinancePage, "TAcctBankFinancePage", "银行理财产品"},
        {ptAcctGoldPage, "TAcctGoldPage", "黄金"},
        {ptAcctTrustPage, "TAcctTrustPage", "信托"},
        {ptAcctFuturePage, "TAcctFuturePage", "期货"},
        {ptAcctCarPage, "TAcctCarPage", "汽车"},
        {ptAcctHousePage, "TAcctHousePage", "房产"},
        {ptAcctValuablePage, "TAcctValuablePage", "重大资产"},
        {ptAcctOtherInvePage, "TAcctOtherInvePage", "其它投资"},
        {ptAcctOtherInveDetailPage, "TAcctOtherInveDetailPage", "其它投资概况"},
        {ptAcctInsurePage, "TAcctInsurePage", "保险"},
        {ptAcctInsureDetailPage, "TAcctInsureDetailPage", "保险概况"},
        {ptAcctRightDebtPage, "TAcctRightDebtPage", "债权债务"},
        {ptAcctRightDebtDetailPage, "TAcctRightDebtDetailPage", "债权债务概况"},
        {ptAcctRegisterPage, "TAcctRegisterPage", "登记簿"},
        {ptAcctRegisterDetailPage, "TAcctRegisterDetailPage", "登记簿概况"},
        {ptCalendarPage, "TCalendarPage", "日历"},
        {ptGoalListPage, "TGoalListPage", "理财目标"},
        {ptBudgetItemPage, "TBudgetItemPage", "预算明细"},
        {ptInventoryPage, "TInventoryPage", "物品管理"},
        {ptReportCenterPage, "TReportCenterPage", "报表中心"},
        {ptReportYearInexPage, "TReportYearInexPage", "年度收支统计表"},
        {ptReportMasterInexPage, "TReportMasterInexPage", "收支统计表"},
        {ptReportDetailInexPage, "TReportDetailInexPage", "收支明细表"},
        {ptReportDetailCashTranPage, "TReportDetailCashTranPage", "资金流动明细表"},
        {ptReportCompareInexPage, "TReportCompareInexPage", "两段时间收支对比表"},
        {ptReportPayeeInexPage, "TReportPayeeInexPage", "收支按人员统计表"},
        {ptReportBudgetInexPage, "TReportBudgetInexPage", "预算执行情况表"},
        {ptReportMarginCostPage, "TReportMarginCostPage", "生活成本与收益分析表"},
        {ptReportForeignDetailPage, "TReportForeignDetailPage", "外汇交易明细表"},
        {ptReportForeignPage, "TReportForeignPage", "外汇交易统计表"},
        {ptReportSecurityPage, "TReportSecurityPage", "股票投资一览表"},
        {ptReportSecurityDetailPage, "TReportSecurityDetailPage", "股票交易明细表"},
        {ptReportOpenFundPage, "TReportOpenFundPage", "基金投资一览表"},
        {ptReportOpenFundDetailPage, "TReportOpenFundDetailPage", "基金交易明细表"},
        {ptReportBondPage, "TReportBondPage", "债券投资一览表"},
        {ptReportBondDetailPage, "TReportBondDetailPage", "债券交易明细表"},
        {ptReportMasterInvestPage, "TReportMasterInvestPage", "投资一览表"},
        {ptReportYearInvestPage, "TReportYearInvestPage", "投资活动统计表"},
        {ptReportDetailInvestPage, "TReportDetailInvestPage", "投资活动明细表"},
        {ptReportInvestInexPage, "TReportInvestInexPage", "投资收益与费用表"},
        {ptReportInvestTrendPage, "TReportInvestTrendPage", "投资市值走势表"},
        {ptReportBalancePage, "TReportBalancePage", "资产负债表"},
        {ptReportMonthAssetPage, "TReportMonthAssetPage", "月资产走势表"},
        {ptReportCashBalancePage, "TReportCashBalancePage", "可用资金表"},
        {ptReportInventoryPage, "TReportInventoryPage", "物品清单"},
        {ptReportDebtRightPage, "TReportDebtRightPage", "债权债务清单"},
        {ptReportOtherInvePage, "TReportOtherInvePage", "其它投资清单"},
        {ptReportFinanceIndexPage, "TReportFinanceIndexPage", "财务指标分析"},
        {ptPlanCenterPage, "TPlanCenterPage", "理财中心"},
        {ptCFPFamilyPage, "TCFPFamilyPage", "家庭基本情况"},
        {ptCFPSalaryPage, "TCFPSalaryPage", "工资收入情况"},
        {ptCFPOtherIncomePage, "TCFPOtherIncomePage", "其它收入情况"},
        {ptCFPLiveExpensePage, "TCFPLiveExpensePage", "日常支出情况"},
        {ptCFPOtherExpensePage, "TCFPOtherExpensePage", "其它支出情况"},
        {ptCFPEducationExpensePage, "TCFPEducationExpensePage", "教育支出情况"},
        {ptCFPBaseParamPage, "TCFPBaseParamPage", "基本参数设置"},
        {ptCFPCashForecastPage, "TCFPCashForecastPage", "现金流预测"},
        {ptCFPAssetForecastPage, "TCFPAssetForecastPage", "资产预测"},
        {ptOnlineCenterPage, "TOnlineCenterPage", "在线服务中心"},
        {ptSyncCenterPage, "TSyncCenterPage", "同步中心"},
        {ptUpdatePricePage, "TUpdatePricePage", "在线更新行情"},
        {ptSyncoraPage, "TSyncoraPage", "网账同步"},
    };
    // The test below is a range over the tag values, so it depends on how the tags are numbered
    // and not on the order of the rows above.
    for (const auto &row : rows) {
        // Nothing reads the comment; the reference-data pages carry none.
        const bool reference = row.tag >= ptSecuObjectPage && row.tag <= ptOtherInveObjectPage;
        list.AddForm(row.tag, QString::fromUtf8(row.className), VtPageModuleNone(), QString::fromUtf8(row.title),
                     reference ? QString() : QStringLiteral("a"));
    }
}

// --- hosting panel ----------------------------------------------------------------------

QRect CalcFormBounds(TVTFormDisplayPosition position, const QSize &form, const QRect &host)
{
    const int w = form.width();
    const int h = form.height();
    const int hw = host.width();
    const int hh = host.height();
    int top = 0;
    int left = 0;
    const int p = int(position);
    // The nine anchored positions form a 3 by 3 grid in enum order. fdpBottomCenter is 7, so row 2
    // and column 1: a 200x100 form in an 800x600 host gets left 300 and top 500. Another value,
    // such as fdpClient, stays at the host's top left.
    if (p >= 0 && p <= 8) {
        const int row = p / 3;
        const int col = p % 3;
        top = row == 0 ? 0 : row == 1 ? (hh - h) / 2 : hh - h;
        left = col == 0 ? 0 : col == 1 ? (hw - w) / 2 : hw - w;
    }
    return QRect(host.x() + left, host.y() + top, w, h);
}

TVtFormDisplay::TVtFormDisplay(QWidget *parent) : QWidget(parent)
{
    // The safety net: a form given less than its least size is placed at
    // that size and scrolled by these, rather than squeezed.
    FAcross = new QScrollBar(Qt::Horizontal, this);
    FAcross->setObjectName(QStringLiteral("frmdspacross"));
    FDown = new QScrollBar(Qt::Vertical, this);
    FDown->setObjectName(QStringLiteral("frmdspdown"));
    for (QScrollBar *bar : {FAcross, FDown}) {
        bar->hide();
        bar->setSingleStep(VtThemeMetric::Spacing * 3);
        // A bar holds no position of its own for the form; moving it runs the placement again,
        // which reads both bar values.
        connect(bar, &QScrollBar::valueChanged, this, [this] { AlignActiveForm(); });
    }
    // A control taking the focus out of sight comes into it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *ANow) { ShowFocused(ANow); });
}

void TVtFormDisplay::SetEmptyText(const QString &value)
{
    FEmptyText = value;
    update();
}

void TVtFormDisplay::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The stand-alone form is looked at before the active one of the list. The text is also drawn
    // when a form is set but not visible.
    const QWidget *shown = FForm ? FForm.data() : ActiveForm();
    if (FEmptyText.isEmpty() || (shown && shown->isVisible()))
        return;
    QPainter p(this);
    p.setPen(QColor::fromRgb(VtThemeColor::Muted));
    p.drawText(rect().adjusted(VtThemeMetric::DialogMargin, VtThemeMetric::DialogMargin, -VtThemeMetric::DialogMargin,
                               -VtThemeMetric::DialogMargin),
               Qt::AlignCenter | Qt::TextWordWrap, FEmptyText);
}

TVtFormDisplay::~TVtFormDisplay()
{
    FDestroying = true;
    // The application's focus signal outlives this host, and deleting the
    // forms moves the focus when this is no longer a host: let go of it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

QWidget *TVtFormDisplay::Forms(int index) const
{
    if (index < 0 || index >= FList.size())
        return nullptr;
    // The entries are guarded pointers, so a form deleted elsewhere leaves a null in its row. A
    // valid index can therefore still give null, and the row keeps counting until it is removed.
    return FList.at(index);
}

int TVtFormDisplay::FormIndex(QWidget *form) const
{
    if (!form)
        return -1;
    for (int i = 0; i < FList.size(); ++i) {
        if (FList.at(i) == form)
            return i;
    }
    return -1;
}

QWidget *TVtFormDisplay::ActiveForm() const
{
    return Forms(FActiveIndex);
}

void TVtFormDisplay::SetActiveForm(QWidget *value)
{
    const int index = FormIndex(value);
    // A form that is not hosted has index -1, which SetActiveFormIndex would take as a request to
    // show none.
    if (index >= 0)
        SetActiveFormIndex(index);
}

int TVtFormDisplay::AddForm(QWidget *aValue, bool Display)
{
    // Null and a form hosted already are refused with -1, before the parent or the list is
    // touched.
    if (!aValue || FormIndex(aValue) >= 0)
        return -1;
    FList.append(aValue);
    aValue->setParent(this); // a child widget from now on, and hidden
    aValue->hide();
    // Its least size may change as it fills.
    aValue->installEventFilter(this);
    // The form is in the list by now but still hidden, so the handler can look up its index and
    // set it up before it shows.
    if (AfterAddForm)
        AfterAddForm(this, aValue);
    const int index = int(FList.size()) - 1;
    if (Display)
        SetActiveFormIndex(index);
    return index;
}

int TVtFormDisplay::AddFormClass(const TVtFormClass &aValue, bool Display)
{
    if (!aValue)
        return -1;
    return AddForm(aValue(this), Display);
}

void TVtFormDisplay::SetActiveFormIndex(int value)
{
    // -1 is accepted and leaves no form active. Choosing the active index again ends here, without
    // a call of OnChanging or OnChange.
    if (value == FActiveIndex || value < -1 || value >= FList.size())
        return;
    QWidget *form = Forms(value);
    bool cancel = false;
    // Asked while the old form is still shown and active, so a cancel has nothing to undo. The new
    // form is null when the index is -1.
    if (OnChanging)
        OnChanging(this, form, cancel);
    if (cancel)
        return;
    // This also sets the active index to -1 and the scroll bars to 0, so the new index must be
    // stored after it.
    HideForm(ActiveForm());
    FActiveIndex = value;
    if (form) {
        // Placed before it is shown, so that it does not appear first at an old size. The active
        // index must be set by then, because the placement works on ActiveForm.
        AlignActiveForm();
        form->raise();
        form->show();
        form->setFocus();
    }
    if (OnChange)
        OnChange(this);
}

void TVtFormDisplay::HideForm(QWidget *aValue)
{
    if (!aValue || aValue != ActiveForm())
        return;
    aValue->hide();
    // Cleared before the bars are reset: setValue can call AlignActiveForm through the bar's
    // signal, which then finds no active form and returns.
    FActiveIndex = -1;
    // The next form starts at its top left.
    for (QScrollBar *bar : {FAcross, FDown}) {
        bar->setValue(0);
        bar->hide();
    }
}

void TVtFormDisplay::MoveForm(QWidget *aValue, int NewIndex)
{
    const int from = FormIndex(aValue);
    if (from < 0 || NewIndex < 0 || NewIndex >= FList.size())
        return;
    // HideForm loses the active index, so it is noted first. The hide is needed too, since
    // SetActiveFormIndex would return at once for an unchanged index. The position stays active,
    // not the form: moving A from 0 to 2 in A, B, C with 0 active gives B, C, A and activates B.
    const int previous = FActiveIndex;
    HideForm(ActiveForm());
    FList.move(from, NewIndex);
    SetActiveFormIndex(previous);
}

void TVtFormDisplay::RemoveForm(QWidget *aValue, bool FreeForm)
{
    const int index = FormIndex(aValue);
    if (index < 0)
        return;
    // If this was the active form the index is -1 from here on and the shift below does not apply.
    // With form 3 active, removing form 1 makes the active index 2. No other form is activated in
    // its place.
    HideForm(aValue);
    FList.removeAt(index);
    if (FList.isEmpty())
        FActiveIndex = -1;
    else if (index < FActiveIndex)
        --FActiveIndex; // the active form keeps its place
    if (FreeForm)
        FreeHostedForm(aValue);
}

void TVtFormDisplay::DeleteForm(int index, bool FreeForm)
{
    if (index < 0 || index >= FList.size())
        return;
    QWidget *form = FList.at(index);
    // Freed while the list and the active index are still unchanged, because FreeHostedForm
    // compares the form with ActiveForm to choose between deleting now and later.
    if (FreeForm)
        FreeHostedForm(form);
    FList.removeAt(index);
    // The index is set directly, without HideForm or the change events; a caller that wants
    // another form shown has to activate it.
    if (FList.isEmpty() || index == FActiveIndex)
        FActiveIndex = -1;
    else if (index < FActiveIndex)
        --FActiveIndex; // the active form keeps its place
}

void TVtFormDisplay::FreeHostedForm(QWidget *form)
{
    if (!form)
        return;
    // Hidden at once, since the deletion waits for the event loop and the form would stay on
    // screen until then. A form that is not active is deleted before this returns.
    if (form == ActiveForm()) {
        form->hide();
        form->deleteLater();
    } else {
        delete form;
    }
}

QWidget *TVtFormDisplay::FindNextForm(QWidget *CurForm, bool GoForward) const
{
    const int index = FormIndex(CurForm);
    if (index < 0)
        return nullptr;
    const int step = GoForward ? 1 : -1;
    // The search starts beside CurForm and walks to the end of the list. It passes over rows whose
    // form was deleted (null) and forms that FormGone reports.
    for (int i = index + step; i >= 0 && i < FList.size(); i += step) {
        if (FList.at(i) && !FormGone(FList.at(i)))
            return FList.at(i);
    }
    return nullptr;
}

bool TVtFormDisplay::FormGone(QWidget *) const
{
    return false;
}

void TVtFormDisplay::SelectNextForm(bool GoForward)
{
    // This moves the active index and leaves the list as it is, so after going back the later
    // forms are still there to go forward to.
    if (QWidget *next = FindNextForm(ActiveForm(), GoForward))
        SetActiveForm(next);
}

void TVtFormDisplay::SetPosition(TVTFormDisplayPosition value)
{
    FPosition = value;
    AlignActiveForm();
}

void TVtFormDisplay::AlignActiveForm()
{
    QWidget *form = ActiveForm();
    // Setting a bar's range below can change its value and so call this method again through the
    // signal; the flag stops that inner call while the sizes are half set.
    if (!form || FAligning)
        return;
    FAligning = true;
    // Clears the flag on both ways out, the early return for anchored positions included. A flag
    // left set would block later placements.
    const auto done = qScopeGuard([this] { FAligning = false; });
    if (FPosition != fdpClient) {
        FAcross->hide();
        FDown->hide();
        form->setGeometry(CalcFormBounds(FPosition, form->size(), rect()));
        return;
    }
    // The form fills the panel; where the panel is smaller than the form's
    // least size the form keeps that size and scrolls.
    const QSize least = form->minimumSizeHint().expandedTo(form->minimumSize()).expandedTo(QSize(0, 0));
    const int barWidth = FDown->sizeHint().width();
    const int barHeight = FAcross->sizeHint().height();
    bool across = false, down = false;
    QSize room = size();
    // A bar on one side takes room from the other, so the need is worked out again. With a 400x300
    // panel, bars of 15 and a least size of 390x350, the first pass needs the vertical bar and
    // leaves 385 across; the second then needs the horizontal bar too and leaves 385x285; the
    // third changes nothing.
    for (int pass = 0; pass < 3; ++pass) {
        across = least.width() > room.width();
        down = least.height() > room.height();
        room = size() - QSize(down ? barWidth : 0, across ? barHeight : 0);
    }
    // The larger of room and least size on each side, so the form fills the panel or overflows it.
    // In the example it is 390x350, and the bars range to 5 and 65.
    const QSize shown(std::max(room.width(), least.width()), std::max(room.height(), least.height()));
    // setRange pulls the value into the new range, so a panel that grows brings the form back into
    // view. With enough room the range is 0 to 0 and the offset is 0.
    FAcross->setRange(0, shown.width() - room.width());
    FAcross->setPageStep(std::max(room.width(), 1));
    FDown->setRange(0, shown.height() - room.height());
    FDown->setPageStep(std::max(room.height(), 1));
    FAcross->setGeometry(0, room.height(), room.width(), barHeight);
    FDown->setGeometry(room.width(), 0, barWidth, room.height());
    FAcross->setVisible(across);
    FDown->setVisible(down);
    // The bar values become negative offsets: a vertical value of 65 puts the form's top at -65,
    // and its last row lies at the lower edge of the room.
    form->setGeometry(QRect(QPoint(-FAcross->value(), -FDown->value()), shown));
    // An overflowing form can reach into the strips kept for the bars, so they are raised above
    // it.
    FAcross->raise();
    FDown->raise();
}

QSize TVtFormDisplay::FormRoom() const
{
    // isVisibleTo asks whether a bar is meant to show within this panel, so the answer is also
    // right while the panel itself is not on screen.
    return size() - QSize(FDown->isVisibleTo(this) ? FDown->width() : 0,
                          FAcross->isVisibleTo(this) ? FAcross->height() : 0);
}

void TVtFormDisplay::ShowFocused(QWidget *AWidget)
{
    // The focus signal comes for the whole application, so a control outside the active form is
    // ignored, as is the form itself. Without a bar there is nothing to scroll.
    QWidget *form = ActiveForm();
    if (!AWidget || !form || !form->isAncestorOf(AWidget)
        || (!FAcross->isVisibleTo(this) && !FDown->isVisibleTo(this)))
        return;
    // Mapped to the panel, the position already contains the current scroll offset. That is why
    // the amounts below are added to the bar's value and do not replace it.
    const QRect shown(AWidget->mapTo(this, QPoint()), AWidget->size());
    const QSize room = FormRoom();
    const auto follow = [](QScrollBar *ABar, int AFrom, int ATo, int ARoom) {
        if (!ABar->isVisible())
            return;
        // Scrolls just far enough to show the far edge, but not past the near one. With a room of
        // 285, a control from 270 to 320 moves by 35; one from 100 to 500 would need 215 and moves
        // by 100, so its start stays in sight.
        if (ATo > ARoom)
            ABar->setValue(ABar->value() + std::min(ATo - ARoom, AFrom));
        else if (AFrom < 0)
            ABar->setValue(ABar->value() + AFrom);
    };
    // QRect's right and bottom are the last pixel inside, so 1 is added to get the edge after it.
    follow(FAcross, shown.left(), shown.right() + 1, room.width());
    follow(FDown, shown.top(), shown.bottom() + 1, room.height());
}

bool TVtFormDisplay::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Qt sends this event when a layout's needs change. A hidden form can wait, because it is
    // placed again when it is activated. The event is passed on and not consumed.
    if (AEvent->type() == QEvent::LayoutRequest && AWatched == ActiveForm())
        AlignActiveForm();
    return QWidget::eventFilter(AWatched, AEvent);
}

void TVtFormDisplay::wheelEvent(QWheelEvent *event)
{
    // What the form left unturned scrolls it.
    QScrollBar *bar = FDown->isVisibleTo(this) ? FDown : FAcross->isVisibleTo(this) ? FAcross : nullptr;
    // The vertical bar has precedence when both show. With neither, the base class ignores the
    // event, so Qt offers it to the panel's parent.
    if (bar)
        QCoreApplication::sendEvent(bar, event);
    else
        QWidget::wheelEvent(event);
}

void TVtFormDisplay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // An active form of the list comes before the stand-alone one, which is simply stretched to
    // the panel and gets no scroll bars.
    if (ActiveForm())
        AlignActiveForm();
    else if (FForm)
        FForm->setGeometry(rect());
}

void TVtFormDisplay::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Focus given to the panel is handed to the active form, so the keyboard reaches the page and
    // not the empty host.
    if (QWidget *form = ActiveForm())
        form->setFocus();
}

bool TVtFormDisplay::Execute(QWidget *aForm)
{
    if (!aForm)
        throw EVtError(QStringLiteral("TVtFormDisplay: Form not instanced!"));
    // Must come before UnLoad, which would otherwise delete the very form that is to be shown.
    if (aForm == FForm)
        return false;
    UnLoad();
    // Once the destructor has begun no new form is taken in; aForm is left untouched.
    if (FDestroying)
        return false;
    aForm->hide();
    aForm->setParent(this);
    aForm->setGeometry(rect());
    aForm->raise();
    // The form is not entered in the list, so it has no index there, and the event filter for
    // layout changes is not installed on it.
    FForm = aForm;
    FFormName = aForm->objectName();
    aForm->show();
    aForm->setFocus();
    return true;
}

QWidget *TVtFormDisplay::ExecuteEnh(const TVtFormClass &aForm)
{
    if (!aForm)
        return nullptr;
    QWidget *form = aForm(this);
    // Execute throws if the class gave no form, so null here means that Execute refused it.
    return Execute(form) ? form : nullptr;
}

void TVtFormDisplay::Hide()
{
    if (FForm)
        FForm->hide();
    // The form keeps the panel as its parent, so it is still destroyed with the panel unless the
    // caller gives it another parent.
    FForm = nullptr;
    FFormName.clear();
}

void TVtFormDisplay::UnLoad()
{
    QWidget *form = FForm;
    // Pointer and name are cleared before the delete, so code that runs during the form's
    // destruction finds no stand-alone form. Deleting null does nothing, so a call without a form
    // is harmless.
    FForm = nullptr;
    FFormName.clear();
    delete form;
}

void TVtFormDisplay::SetFormName(const QString &value)
{
    if (value == FFormName)
        return;
    // Blank means no character other than a space; a name holding a tab counts as a real name.
    bool blank = true;
    for (QChar c : value) {
        if (c != QLatin1Char(' ')) {
            blank = false;
            break;
        }
    }
    if (blank) {
        UnLoad();
        return;
    }
    // Forms hosted here are child widgets and so are not in this list. When no window has the
    // name, the current form and its name stay as they are.
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->objectName() == value) {
            Execute(window);
            return;
        }
    }
}

// --- page host --------------------------------------------------------------------------

TVtPageDisplay::TVtPageDisplay(QWidget *parent) : TVtFormDisplay(parent)
{
    SetEmptyText(QStringLiteral("还没有打开的页面，请从工具条或菜单选择要查看的内容"));
}

bool TVtPageDisplay::AddFormEx(int AFormTag, int ABusinessTag, const QString &AParamTag, const QString &ALongParam)
{
    // Stored before the lookup, so the accessors already give this request while the page is being
    // built and activated. The values remain when the navigation fails.
    FAddedPageTag = AFormTag;
    FAddedBusinessTag = ABusinessTag;
    FAddedParamTag = AParamTag;
    FAddedLongParam = ALongParam;

    // The class is found before the history is touched, so a page that
    // cannot be made leaves the history as it was.
    QString funcName, dllName, title, comment;
    // The history is searched first and the page table after it. A miss leaves the texts
    // unchanged, so the second search starts clean.
    if (FUseFormList.FindForm(AFormTag, funcName, dllName, title, comment) < 0
        && FALLFormList.FindForm(AFormTag, funcName, dllName, title, comment) < 0) {
        VtShowNotReady(QStringLiteral("Page %1 not found").arg(AFormTag));
        return false;
    }
    const TVtFormClass formClass = VtFormClasses().FindClass(funcName);
    if (!formClass) {
        VtShowNotReady(VtClassNotFoundText(funcName));
        return false;
    }

    // Trim the history: forward pages go; at the limit the oldest goes.
    if (ActiveFormIndex() >= 0 && ActiveFormIndex() < FormCount() - 1) {
        // Runs from the end so that the remaining indexes stay valid and the active one does not
        // move. With 5 pages and page 2 active, pages 4 and 3 go and the new page becomes index 3.
        for (int i = FormCount() - 1; i > ActiveFormIndex(); --i)
            DeletePage(i);
    } else if (FormCount() == FKeepCount) {
        // With 15 pages and a limit of 15, page 0 goes, the others move down by one and the new
        // page becomes index 14. With a limit of 1 it is the active page that goes: hidden now,
        // freed later by the event loop.
        DeletePage(0);
    }

    QWidget *page = formClass(this);
    // Added without showing it, because activation has to wait for the history row below.
    const int index = AddForm(page, false);
    if (index < 0) {
        delete page;
        return false;
    }
    // The history row goes in before the activation, so the two lists stay
    // parallel even when the page fails to load its data.
    FUseFormList.AddForm(AFormTag, funcName, dllName, title, comment);
    // Activation hides the previous page and calls OnChanging and OnChange, whose handlers can
    // already read the new history row.
    SetActiveFormIndex(index);
    return true;
}

void TVtPageDisplay::DeletePage(int Index)
{
    // The same index is valid for both lists because they run parallel; both calls ignore an index
    // out of range.
    DeleteForm(Index, true);
    FUseFormList.RemoveForm(Index);
}

bool TVtPageDisplay::FormGone(QWidget *AForm) const
{
    // A form that is not a TCommPage casts to null and counts as still there, so back and forward
    // can reach it.
    const auto *page = qobject_cast<const TCommPage *>(AForm);
    return page && page->SubjectGone();
}
