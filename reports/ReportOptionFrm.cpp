/*
 * Turns a report's filter into SQL conditions, and runs the dialog in which the user sets that
 * filter. ShowReportOptionDlg copies the caller's TReportFilter into the form, and InitForm then
 * hides what the report does not offer, fills the trees from the database and presets the dates.
 * On OK the input is verified and collected back into ReportParam, which goes back to the caller.
 * The Gen methods later turn the stored values into fragments that start with " AND " and carry
 * their values as bound parameters, or into an empty TReportSql when there is nothing to restrict.
 * The filter's Show flags, account set and initial dates must therefore be in place before
 * InitForm runs.
 */
#include "ReportOptionFrm.h"

#include "VtCalcEdit.h"
#include "VtDialogs.h"
#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtGlobal.h"
#include "VtTheme.h"
#include "VtTreeView.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------
// TReportFilter

TAcctSet VtAllAcctTypes()
{
    // Five single numbers plus the three ranges below, both ends included, give 5 + 6 + 9 + 5 = 25
    // types. FillAccountTree shows no account whose type is outside the filter's set, so a new
    // type has to be added here to appear by default.
    TAcctSet set{1, 2, 50, 52, 80};
    for (int i = 10; i <= 15; ++i)
        set.insert(i);
    for (int i = 20; i <= 28; ++i)
        set.insert(i);
    for (int i = 40; i <= 44; ++i)
        set.insert(i);
    return set;
}

// Brings the filter to its starting state: the sheets and groups are switched on and the account
// set is the full one. The Gen methods read an empty text, an empty TReportSql or a zero amount as
// "no condition", so clearing a field here lifts its restriction.
void TReportFilter::InitParam()
{
    ShowDate = ShowAmount = ShowComment = ShowTranTag = ShowBasic = true;
    ShowAcct = ShowCate = ShowCurr = ShowSecu = ShowPayee = ShowTranPlace = true;
    FMinDate.clear();
    FMaxDate.clear();
    FComment.clear();
    FTranTag.clear();
    FTranPlace.clear();
    FAcctStr = TReportSql();
    FCateStr = TReportSql();
    FCurrStr = TReportSql();
    FSecuStr = TReportSql();
    FPayeeStr = TReportSql();
    FMinAmount = Money();
    FMaxAmount = Money();
    AcctSet = VtAllAcctTypes();
    // Because this flag is dropped here, InitDate has to be called after InitParam; the other way
    // round the dates would be ignored by the dialog.
    IsInitDate = false;
}

// Gives the dialog its starting dates. The entry date range begins equal to the transaction date
// range, and the flag makes InitDates take these values instead of asking the database for the
// first and last dates.
void TReportFilter::InitDate(const TDateTime &AFrom, const TDateTime &AEnd)
{
    FromDate = AFrom;
    EnterFromDate = AFrom;
    EndDate = AEnd;
    EnterEndDate = AEnd;
    IsInitDate = true;
}

namespace {

TReportSql DateBounds(const QString &APre, const QString &AMin, const QString &AMax)
{
    // A window needs both ends; with just one of them set there is no date condition at all.
    if (AMin.isEmpty() || AMax.isEmpty())
        return TReportSql();
    return VtSqlDayWindow(APre, TextToDateTime(AMin), TextToDateTime(AMax));
}

TReportSql LikeCondition(const QString &APre, const QString &AText)
{
    // An empty text must not become a pattern, since a LIKE that matches anything still drops the
    // rows whose column is NULL.
    if (AText.isEmpty())
        return TReportSql();
    TReportSql s(QStringLiteral(" AND ") + APre + QStringLiteral(" LIKE "));
    s.Bind(VtSqlLikeContains(AText));
    // The C++ literal '\\' reaches SQL as a single backslash. It names the escape character of the
    // pattern bound just before, so the clause must follow the bound value directly, and the
    // pattern must use the same character in front of a literal % or _.
    s += QStringLiteral(" ESCAPE '\\'");
    return s;
}

// AList already begins with a space and its operator, so the parts simply join: " AND " +
// "A.AcctID" + " IN (:P,:P)" becomes " AND A.AcctID IN (:P,:P)". An empty list means no
// restriction and adds nothing.
TReportSql ListCondition(const QString &APre, const TReportSql &AList)
{
    if (AList.IsEmpty())
        return TReportSql();
    return TReportSql(QStringLiteral(" AND ") + APre) + AList;
}

// " IN (?,?)" or " NOT IN (?,?)" over the values.
TReportSql InList(const QString &AOperator, const QVariantList &AValues)
{
    // One :P mark is written for each value, so marks and values stay equal in number and order:
    // three ids give " IN (:P,:P,:P)". The callers return before this point when they have no
    // values, which keeps an empty pair of brackets out of the statement.
    QStringList marks;
    for (qsizetype i = 0; i < AValues.size(); ++i)
        marks << QStringLiteral(":P");
    return TReportSql(QLatin1Char(' ') + AOperator + QStringLiteral(" (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                      AValues);
}

} // namespace

// APre is the column as the caller's statement names it; the stored dates are texts and are
// converted back inside DateBounds.
TReportSql TReportFilter::GenBasicDateStr(const QString &APre) const
{
    return DateBounds(APre, FMinDate, FMaxDate);
}

TReportSql TReportFilter::GenEnterDateStr(const QString &APre) const
{
    return DateBounds(APre, FEnterMinDate, FEnterMaxDate);
}

// Each bound is inclusive and stands alone, and zero means the bound is not set. With a minimum of
// 100 and a maximum of 0, the result is the single condition ">= 100"; with both at zero it is
// empty.
TReportSql TReportFilter::GenBasicAmountStr(const QString &APre) const
{
    TReportSql s;
    if (!FMinAmount.IsZero()) {
        s += QStringLiteral(" AND ") + APre + QStringLiteral(">=");
        s.Bind(VtSqlAmount(FMinAmount));
    }
    if (!FMaxAmount.IsZero()) {
        s += QStringLiteral(" AND ") + APre + QStringLiteral("<=");
        s.Bind(VtSqlAmount(FMaxAmount));
    }
    return s;
}

TReportSql TReportFilter::GenBasicCommentStr(const QString &APre) const
{
    return LikeCondition(APre, FComment);
}

TReportSql TReportFilter::GenBasicTagStr(const QString &APre) const
{
    return LikeCondition(APre, FTranTag);
}

TReportSql TReportFilter::GenBasicPlaceStr(const QString &APre) const
{
    return LikeCondition(APre, FTranPlace);
}

TReportSql TReportFilter::GenAcctStr(const QString &APre) const
{
    return ListCondition(APre, FAcctStr);
}

TReportSql TReportFilter::GenCateStr(const QString &APre) const
{
    return ListCondition(APre, FCateStr);
}

TReportSql TReportFilter::GenCurrStr(const QString &APre) const
{
    return ListCondition(APre, FCurrStr);
}

TReportSql TReportFilter::GenSecuStr(const QString &APre) const
{
    return ListCondition(APre, FSecuStr);
}

TReportSql TReportFilter::GenPayeeStr(const QString &APre) const
{
    // In SQL, NULL NOT IN (...) is NULL and not true, so rows with a NULL person would vanish as
    // soon as one name is excluded. IFNULL turns them into a comparable value first.
    return ListCondition(QStringLiteral("IFNULL(") + APre + QStringLiteral(",'')"), FPayeeStr);
}

// ---------------------------------------------------------------------------
// TReportOptionForm

namespace {

// Makes one button of the navigation column. Auto-exclusive buttons form a group through their
// common parent, so the five must share AParent for one to release the others. The tag is the
// index of the page that the click handler opens.
QToolButton *NewNav(QWidget *AParent, const QString &AName, const QString &ACaption, int ATag)
{
    auto *b = new QToolButton(AParent);
    b->setObjectName(AName);
    b->setText(ACaption);
    b->setCheckable(true);
    b->setAutoExclusive(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setProperty("tag", ATag);
    return b;
}

QPushButton *NewButton(QWidget *AParent, const QString &AName, const QString &ACaption)
{
    auto *b = new QPushButton(ACaption, AParent);
    b->setObjectName(AName);
    // Push buttons in a QDialog are auto-default, so Enter could otherwise trigger a select button
    // in place of the dialog's own default button.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TReportOptionForm::TReportOptionForm(QWidget *parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("TReportOptionForm"));
    SetFormTitle(QStringLiteral("报表过滤"));
    // Gives the form a usable filter until the caller assigns its own, which must happen before
    // InitForm.
    ReportParam.InitParam();

    auto *outer = new QVBoxLayout(TitleBar);
    lbltitle = new QLabel(QStringLiteral("选择查询范围"), TitleBar);
    lbltitle->setObjectName(QStringLiteral("lbltitle"));
    VtSetTextRole(lbltitle, QStringLiteral("section"));
    outer->addWidget(lbltitle);

    auto *body = new QHBoxLayout();
    outer->addLayout(body, 1);
    auto *navColumn = new QVBoxLayout();
    body->addLayout(navColumn);
    navbasic = NewNav(TitleBar, QStringLiteral("navbasic"), QStringLiteral("基本设置"), 0);
    navacct = NewNav(TitleBar, QStringLiteral("navacct"), QStringLiteral("账户"), 1);
    navcate = NewNav(TitleBar, QStringLiteral("navcate"), QStringLiteral("收支类别"), 2);
    navcurrsecu = NewNav(TitleBar, QStringLiteral("navcurrsecu"), QStringLiteral("货币证券"), 3);
    navpayee = NewNav(TitleBar, QStringLiteral("navpayee"), QStringLiteral("机构人员"), 4);
    // The position in this list, the tag of the button and the page index in pagecontrol must
    // agree: ShowSheet uses one number for both the button and the page. A new sheet therefore has
    // to be added at the same place in the list, the tags and the order of the pages.
    FNavs = {navbasic, navacct, navcate, navcurrsecu, navpayee};
    for (QToolButton *nav : std::as_const(FNavs)) {
        navColumn->addWidget(nav);
        connect(nav, &QToolButton::clicked, this, [this, nav] { ShowSheet(nav->property("tag").toInt()); });
    }
    navColumn->addStretch(1);

    pagecontrol = new QStackedWidget(TitleBar);
    pagecontrol->setObjectName(QStringLiteral("pagecontrol"));
    body->addWidget(pagecontrol, 1);

    // --- basic sheet: six groups, each switched on by its check box
    tstbasic = new QWidget(pagecontrol);
    tstbasic->setObjectName(QStringLiteral("tstbasic"));
    auto *grid = new QGridLayout(tstbasic);
    // The small builders below parent their controls to tstbasic, so they can be called only once
    // that widget exists.
    auto newDate = [this](const QString &name) {
        auto *e = new TVtDateEdit(tstbasic);
        e->setObjectName(name);
        return e;
    };
    auto newAmount = [this](const QString &name) {
        auto *e = new TVtCalcEdit(tstbasic);
        e->setObjectName(name);
        return e;
    };
    auto newText = [this](const QString &name) {
        auto *e = new QLineEdit(tstbasic);
        e->setObjectName(name);
        return e;
    };
    auto newBox = [this](const QString &name, const QString &caption) {
        auto *b = new QCheckBox(caption, tstbasic);
        b->setObjectName(name);
        // Ticking a box enables its inputs at once. The handler refreshes the six groups together,
        // so it need not know which box changed.
        connect(b, &QCheckBox::toggled, this, [this] { UpdateBasicEnabled(); });
        return b;
    };
    int row = 0;
    // Lays out one "from - to" row over five columns: box, label, input, label, input. The row
    // counter is captured by reference and moves on with each call, so the order of the calls is
    // the order on screen.
    auto addRange = [&](QCheckBox *box, const QString &fromCaption, QWidget *from, const QString &toCaption,
                        QWidget *to) {
        grid->addWidget(box, row, 0);
        auto *l1 = new QLabel(fromCaption, tstbasic);
        auto *l2 = new QLabel(toCaption, tstbasic);
        grid->addWidget(l1, row, 1);
        grid->addWidget(from, row, 2);
        grid->addWidget(l2, row, 3);
        grid->addWidget(to, row, 4);
        // The labels belong to the group too, so that they grey out and hide together with their
        // inputs.
        FGroups.insert(box, QList<QWidget *>{l1, from, l2, to});
        FBasicControls << from << to;
        ++row;
    };
    // Lays out a row with one text input, whose width depends on the labels around it.
    auto addText = [&](QCheckBox *box, const QString &before, QLineEdit *edit, const QString &after) {
        grid->addWidget(box, row, 0);
        QList<QWidget *> group;
        int col = 1;
        if (!before.isEmpty()) {
            auto *l = new QLabel(before, tstbasic);
            grid->addWidget(l, row, col++);
            group << l;
        }
        // The input fills the columns up to the end, or up to the label in column 4. With both
        // labels it starts in column 2 and spans 4 - 2 = 2 columns; with neither it starts in
        // column 1 and spans 5 - 1 = 4.
        grid->addWidget(edit, row, col, 1, after.isEmpty() ? 5 - col : 4 - col);
        group << edit;
        if (!after.isEmpty()) {
            auto *l = new QLabel(after, tstbasic);
            grid->addWidget(l, row, 4);
            group << l;
        }
        FGroups.insert(box, group);
        FBasicControls << edit;
        ++row;
    };
    vclincludedate = newBox(QStringLiteral("vclincludedate"), QStringLiteral("交易时间"));
    vclmintrandate = newDate(QStringLiteral("vclmintrandate"));
    vclmaxtrandate = newDate(QStringLiteral("vclmaxtrandate"));
    addRange(vclincludedate, QStringLiteral("从"), vclmintrandate, QStringLiteral("至"), vclmaxtrandate);
    vclincludeenterdate = newBox(QStringLiteral("vclincludeenterdate"), QStringLiteral("记账日期"));
    vclminenterdate = newDate(QStringLiteral("vclminenterdate"));
    vclmaxenterdate = newDate(QStringLiteral("vclmaxenterdate"));
    addRange(vclincludeenterdate, QStringLiteral("从"), vclminenterdate, QStringLiteral("至"), vclmaxenterdate);
    vclincludeamount = newBox(QStringLiteral("vclincludeamount"), QStringLiteral("金额"));
    vclminamount = newAmount(QStringLiteral("vclminamount"));
    vclmaxamount = newAmount(QStringLiteral("vclmaxamount"));
    addRange(vclincludeamount, QStringLiteral("大于等于"), vclminamount, QStringLiteral("小于等于"), vclmaxamount);
    vclincludecomment = newBox(QStringLiteral("vclincludecomment"), QStringLiteral("备注"));
    vclcomment = newText(QStringLiteral("vclcomment"));
    addText(vclincludecomment, QStringLiteral("包含"), vclcomment, QStringLiteral("字样"));
    vclincludetag = newBox(QStringLiteral("vclincludetag"), QStringLiteral("标签"));
    vcltrantag = newText(QStringLiteral("vcltrantag"));
    addText(vclincludetag, QString(), vcltrantag, QString());
    vclincludeplace = newBox(QStringLiteral("vclincludeplace"), QStringLiteral("商家"));
    vcltranplace = newText(QStringLiteral("vcltranplace"));
    addText(vclincludeplace, QString(), vcltranplace, QString());
    // After the six rows, row is 6, the first unused one. Giving it the stretch collects the spare
    // height below the groups instead of spreading them apart.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(4, 1);
    pagecontrol->addWidget(tstbasic);

    // NewTreeSheet sets the tree and button pointers through its reference parameters and appends
    // the page to pagecontrol. These four calls must stay in this order to give the pages the
    // indexes 1 to 4 that the navigation tags expect.
    tstacct = NewTreeSheet(QStringLiteral("tstacct"), TreeAccount, btnAccountSelect, btnAccountUnSelect,
                           QStringLiteral("btnAccountUnSelect"), QStringLiteral("全不选"));
    TreeAccount->setObjectName(QStringLiteral("TreeAccount"));
    btnAccountSelect->setObjectName(QStringLiteral("btnAccountSelect"));
    tstcate = NewTreeSheet(QStringLiteral("tstcate"), TreeCategory, btnCategorySelect, btnCategoryUnSelect,
                           QStringLiteral("btnCategoryUnSelect"), QStringLiteral("全不选"));
    TreeCategory->setObjectName(QStringLiteral("TreeCategory"));
    btnCategorySelect->setObjectName(QStringLiteral("btnCategorySelect"));
    tstcurrsecu = NewTreeSheet(QStringLiteral("tstcurrsecu"), TreeObje, btnObjeSelect, btnObjeUnSelect,
                               QStringLiteral("btnObjeUnSelect"), QStringLiteral("全不选"));
    TreeObje->setObjectName(QStringLiteral("TreeObje"));
    btnObjeSelect->setObjectName(QStringLiteral("btnObjeSelect"));
    tstpayee = NewTreeSheet(QStringLiteral("tstpayee"), TreeContact, btncontactSelect, BtnContactUnSelect,
                            QStringLiteral("BtnContactUnSelect"), QStringLiteral("全不选 "));
    TreeContact->setObjectName(QStringLiteral("TreeContact"));
    btncontactSelect->setObjectName(QStringLiteral("btncontactSelect"));
    vclpayeenull = new QCheckBox(QStringLiteral("包括未输入人员的记录"), tstpayee);
    vclpayeenull->setObjectName(QStringLiteral("vclpayeenull"));
    // Ticked is the state without effect: GetPayeeList adds an exclusion when the box is cleared.
    vclpayeenull->setChecked(true);
    // The cast holds because NewTreeSheet gives its sheet a QVBoxLayout. Index 1 places the box
    // between the tree at 0 and the row of buttons.
    static_cast<QVBoxLayout *>(tstpayee->layout())->insertWidget(1, vclpayeenull);

    QDialogButtonBox *bar = AddButtonBar();
    btnok = OkButton();
    btnok->setObjectName(QStringLiteral("btnok"));
    btnok->setText(QStringLiteral("应用过滤"));
    btncancel = CancelButton();
    btncancel->setObjectName(QStringLiteral("btncancel"));
    btncancel->setText(QStringLiteral("取消过滤"));
    Q_UNUSED(bar);

    resize(620, 440);
    // The boxes start unticked, so this call greys out their inputs from the beginning; no toggled
    // signal has fired yet to do it.
    UpdateBasicEnabled();
    ShowSheet(0);
}

TReportOptionForm::~TReportOptionForm() = default;

// Builds a page with a tree and its two select buttons. The sheet is the parent of the tree and
// the buttons and pagecontrol takes the sheet, so Qt deletes them with the form; the references
// only hand the pointers to the caller.
QWidget *TReportOptionForm::NewTreeSheet(const QString &AName, TVtTreeView *&ATree, QPushButton *&ASelect,
                                         QPushButton *&AUnSelect, const QString &AUnSelectName,
                                         const QString &AUnSelectCaption)
{
    auto *sheet = new QWidget(pagecontrol);
    sheet->setObjectName(AName);
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    ATree = new TVtTreeView(sheet);
    ATree->setHeaderHidden(true);
    layout->addWidget(ATree, 1);
    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    ASelect = NewButton(sheet, QString(), QStringLiteral("全选"));
    AUnSelect = NewButton(sheet, AUnSelectName, AUnSelectCaption);
    buttons->addWidget(ASelect);
    buttons->addWidget(AUnSelect);
    layout->addLayout(buttons);
    // The click handlers outlive this call, so they keep the pointer itself by value and not a
    // reference to the parameter.
    TVtTreeView *tree = ATree;
    connect(ASelect, &QPushButton::clicked, this, [tree] { CheckAllNodes(tree, true); });
    connect(AUnSelect, &QPushButton::clicked, this, [tree] { CheckAllNodes(tree, false); });
    pagecontrol->addWidget(sheet);
    return sheet;
}

// Switches page and button together; a tag outside the list is ignored. setChecked does not emit
// clicked, so marking the button here does not call this method again.
void TReportOptionForm::ShowSheet(int ATag)
{
    if (ATag < 0 || ATag >= FNavs.size())
        return;
    pagecontrol->setCurrentIndex(ATag);
    FNavs.at(ATag)->setChecked(true);
}

int TReportOptionForm::ActiveSheet() const
{
    return pagecontrol->currentIndex();
}

void TReportOptionForm::SetNavVisible(QToolButton *ANav, bool AVisible)
{
    ANav->setVisible(AVisible);
    // InitForm runs before the dialog is on screen, when isVisible() is false even for a button
    // that is meant to show. The property records the intended state for the search for the first
    // usable sheet.
    ANav->setProperty("vtHidden", !AVisible);
}

void TReportOptionForm::SetBasicGroupVisible(QCheckBox *ABox, const QList<QWidget *> &AControls, bool AVisible)
{
    ABox->setVisible(AVisible);
    for (QWidget *w : AControls)
        w->setVisible(AVisible);
}

// Enables the inputs and labels of a group exactly when its box is ticked.
void TReportOptionForm::UpdateBasicEnabled()
{
    for (QCheckBox *box : {vclincludedate, vclincludeenterdate, vclincludeamount, vclincludecomment, vclincludetag,
                           vclincludeplace}) {
        if (!box)
            continue;
        for (QWidget *w : FGroups.value(box))
            w->setEnabled(box->isChecked());
    }
}

// Fits the form to ReportParam. It is meant to run once per form: it hides parts but does not show
// them again, and the fill methods add to their trees without clearing them, so a second call
// would repeat the nodes.
void TReportOptionForm::InitForm()
{
    const TReportFilter &p = ReportParam;
    auto group = [this](QCheckBox *box) { return FGroups.value(box); };
    if (!p.ShowBasic)
        SetNavVisible(navbasic, false);
    // The one flag covers two groups, the transaction date and the entry date.
    if (!p.ShowDate) {
        SetBasicGroupVisible(vclincludedate, group(vclincludedate), false);
        SetBasicGroupVisible(vclincludeenterdate, group(vclincludeenterdate), false);
    }
    if (!p.ShowAmount)
        SetBasicGroupVisible(vclincludeamount, group(vclincludeamount), false);
    if (!p.ShowComment)
        SetBasicGroupVisible(vclincludecomment, group(vclincludecomment), false);
    if (!p.ShowTranTag)
        SetBasicGroupVisible(vclincludetag, group(vclincludetag), false);

    if (p.ShowAcct)
        FillAccountTree();
    else
        SetNavVisible(navacct, false);
    if (p.ShowCate)
        FillCategoryTree();
    else
        SetNavVisible(navcate, false);
    // Currencies and securities share one tree, so either flag is enough to keep the sheet;
    // FillObjectTree then leaves out the half that is not wanted.
    if (p.ShowCurr || p.ShowSecu)
        FillObjectTree();
    else
        SetNavVisible(navcurrsecu, false);
    if (p.ShowPayee)
        FillPayeeTree();
    else
        SetNavVisible(navpayee, false);

    // Opens the first sheet whose button is not hidden. With the basic and account sheets hidden,
    // the loop stops at 2, the categories; if the first four are hidden, the last sheet, 4,
    // remains.
    int active = 4;
    for (int i = 0; i < 4; ++i) {
        if (!FNavs.at(i)->property("vtHidden").toBool()) {
            active = i;
            break;
        }
    }
    ShowSheet(active);
    InitDates();
}

// Presets both date ranges. The values take effect only if the user ticks the group, as
// SaveBasicOption reads the dates of ticked groups.
void TReportOptionForm::InitDates()
{
    TGlobalObject *g = VtGlobalObject();
    if (ReportParam.IsInitDate) {
        vclmintrandate->SetDate(ReportParam.FromDate);
        vclmaxtrandate->SetDate(ReportParam.EndDate);
        vclminenterdate->SetDate(ReportParam.EnterFromDate);
        vclmaxenterdate->SetDate(ReportParam.EnterEndDate);
        return;
    }
    if (!g)
        return;
    // Min and Max without GROUP BY return one row even for an empty table, then with NULLs, so the
    // fields can be read without a test for the end; VarToDateDef takes care of the NULL.
    auto q = g->OpenSql(QStringLiteral("SELECT Min(TranDate),Max(TranDate) FROM TranBill"));
    vclmintrandate->SetDate(VarToDateDef(q->Fields(0).Value()));
    vclmaxtrandate->SetDate(VarToDateDef(q->Fields(1).Value()));
    // The query has to be closed before q is given the next one.
    g->CloseSql(q);
    q = g->OpenSql(QStringLiteral("SELECT Min(CreateTime),Max(CreateTime) FROM TranRecord"));
    vclminenterdate->SetDate(VarToDateDef(q->Fields(0).Value()));
    vclmaxenterdate->SetDate(VarToDateDef(q->Fields(1).Value()));
    g->CloseSql(q);
}

namespace {

// Roots bold, the levels under them in the text colour (a coloured level
// would read as a link).
void ShadeNode(QTreeWidgetItem *ANode, int ALevel)
{
    if (ALevel == 0) {
        QFont f = ANode->font(0);
        f.setBold(true);
        ANode->setFont(0, f);
    }
}

QTreeWidgetItem *AddRoot(TVtTreeView *ATree, int AItemID, const QString &ACaption)
{
    QTreeWidgetItem *n = ATree->AddNode(nullptr, AItemID, 0, ACaption, QString(), true);
    ShadeNode(n, 0);
    return n;
}

// AParentID is a number kept on the node and need not match the root it hangs under. The object
// tree stores the object type there, and GetCurrList and GetSecuList read it back.
QTreeWidgetItem *AddLeaf(TVtTreeView *ATree, QTreeWidgetItem *ARoot, int AItemID, int AParentID,
                         const QString &ACaption)
{
    QTreeWidgetItem *n = ATree->AddChildNode(ARoot, AItemID, AParentID, ACaption, QString(), true);
    ShadeNode(n, 1);
    return n;
}

void DeleteEmptyRoots(TVtTreeView *ATree, const QSet<QTreeWidgetItem *> &AKeep = {})
{
    // Runs from the end, because taking a root out moves the later ones up by one index.
    // takeTopLevelItem passes ownership to the caller, hence the delete.
    for (int i = ATree->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *root = ATree->topLevelItem(i);
        if (root->childCount() == 0 && !AKeep.contains(root))
            delete ATree->takeTopLevelItem(i);
    }
}

} // namespace

// Adds a root for each permitted account type, then hangs the accounts under them. Accounts
// without a line in TranBill are left out, as filtering by them could find nothing.
void TReportOptionForm::FillAccountTree()
{
    TGlobalObject *g = VtGlobalObject();
    if (!g)
        return;
    const TAcctSet &set = ReportParam.AcctSet;
    QHash<int, QTreeWidgetItem *> roots;
    auto q = g->OpenSql(QStringLiteral("SELECT TypeID,TypeName FROM TypeAcct"));
    for (q->First(); !q->Eof(); q->Next()) {
        const int type = q->Fields(0).AsInteger();
        // A type listed twice must not get a second root, since the hash would then lead to the
        // later one.
        if (type > 87 || !set.contains(type) || roots.contains(type))
            continue;
        roots.insert(type, AddRoot(TreeAccount, type, q->Fields(1).AsString()));
    }
    g->CloseSql(q);
    q = g->OpenSql(QStringLiteral("SELECT A.AcctID,A.AcctName,A.AcctType,A.Hide,A.WriteOff FROM AcctBasic A"
                                  " WHERE  EXISTS (SELECT B.AcctID FROM TranBill B  WHERE B.AcctID=A.AcctID)"
                                  " ORDER BY A.AcctType"));
    for (q->First(); !q->Eof(); q->Next()) {
        const int type = q->Fields(2).AsInteger();
        // value() gives nullptr for a type without a root, and such an account is skipped.
        QTreeWidgetItem *root = roots.value(type);
        if (!set.contains(type) || !root)
            continue;
        QString caption = q->Fields(1).AsString();
        // Closed takes precedence over hidden: an account with both flags shows just the closed
        // mark.
        if (q->Fields(4).AsBoolean())
            caption += QStringLiteral("（销户）");
        else if (q->Fields(3).AsBoolean())
            caption += QStringLiteral("（隐藏）");
        AddLeaf(TreeAccount, root, q->Fields(0).AsInteger(), type, caption);
    }
    g->CloseSql(q);
    // The roots were made before it was known which types have accounts, so the empty ones go at
    // the end.
    DeleteEmptyRoots(TreeAccount);
    TreeAccount->expandAll();
}

// Sorts the categories that occur in TranBill under four fixed roots. TranBill.AcctID holds
// category ids as well as account ids, which is why the same column is compared with CategoryID
// here.
void TReportOptionForm::FillCategoryTree()
{
    TGlobalObject *g = VtGlobalObject();
    if (!g)
        return;
    QTreeWidgetItem *roots[4] = {AddRoot(TreeCategory, 0, QStringLiteral("日常收入")),
                                 AddRoot(TreeCategory, 1, QStringLiteral("日常支出")),
                                 AddRoot(TreeCategory, 2, QStringLiteral("收入现金流")),
                                 AddRoot(TreeCategory, 3, QStringLiteral("支出现金流"))};
    auto q = g->OpenSql(QStringLiteral("SELECT CategoryID,ParentID,CategoryName,CategoryType,ListOrder,InexAttr"
                                       " FROM  InexCategory  A"
                                       " WHERE Exists (SELECT B.AcctID FROM TranBill B WHERE B.AcctID=A.CategoryID)"
                                       " ORDER BY A.CategoryType,A.ListOrder"));
    for (q->First(); !q->Eof(); q->Next()) {
        const bool daily = q->Fields(5).AsInteger() == 1;
        const bool income = q->Fields(3).AsInteger() == 0;
        // The attribute picks the pair of roots and the type picks one within it. InexAttr 1 with
        // CategoryType 1 gives 0 + 1 = 1, daily expense; another attribute with type 0 gives 2 + 0
        // = 2, income cash flow.
        const int index = (daily ? 0 : 2) + (income ? 0 : 1);
        QTreeWidgetItem *n = AddLeaf(TreeCategory, roots[index], q->Fields(0).AsInteger(), q->Fields(1).AsInteger(),
                                     q->Fields(2).AsString());
        // A second-level category also hangs directly under the root, so the tree stays two levels
        // deep, which Leaves relies on.
        if (q->Fields(1).AsInteger() > 0)
            ShadeNode(n, 2);
    }
    g->CloseSql(q);
    TreeCategory->expandAll();
}

void TReportOptionForm::FillObjectTree()
{
    TGlobalObject *g = VtGlobalObject();
    if (!g)
        return;
    const bool curr = ReportParam.ShowCurr;
    const bool secu = ReportParam.ShowSecu;
    QTreeWidgetItem *currRoot = curr ? AddRoot(TreeObje, 0, QStringLiteral("货币")) : nullptr;
    // ObjeType ordinal -> its root
    QHash<int, QTreeWidgetItem *> roots;
    // The hash key is the ObjeType from the database, while the id given to the node is a running
    // number that differs from type 5 on. Look a root up by its key, not by its node id.
    if (secu) {
        roots.insert(1, AddRoot(TreeObje, 1, QStringLiteral("股票")));
        roots.insert(2, AddRoot(TreeObje, 2, QStringLiteral("开放式基金")));
        roots.insert(3, AddRoot(TreeObje, 3, QStringLiteral("非上市债券")));
        roots.insert(5, AddRoot(TreeObje, 4, QStringLiteral("其它投资")));
        roots.insert(6, AddRoot(TreeObje, 5, QStringLiteral("银行理财产品")));
        roots.insert(7, AddRoot(TreeObje, 6, QStringLiteral("黄金")));
    }
    // The first half finds objects used in TranBill as the object of a line, the second those used
    // as its currency.
    auto q = g->OpenSql(QStringLiteral(
        "SELECT ObjeID,ObjeType,ObjeName,StandardCode"
        " FROM ObjeList  A  WHERE  Exists  (SELECT ObjeID FROM TranBill B WHERE ObjeID=A.ObjeID)  AND ObjeID>0"
        " UNION ALL "
        " SELECT ObjeID,ObjeType,ObjeName,StandardCode"
        " FROM ObjeList  A  WHERE  Exists  (SELECT CurrID FROM TranBill B WHERE CurrID=A.ObjeID)  AND ObjeID>0"));
    for (q->First(); !q->Eof(); q->Next()) {
        const int kind = q->Fields(1).AsInteger();
        // Type 0 goes to the currency root, which is nullptr when currencies are not offered. A
        // type without a root, such as 4, is skipped.
        QTreeWidgetItem *root = kind == 0 ? currRoot : roots.value(kind);
        if (!root)
            continue;
        // The type is stored as the parent id, so the two list methods can later tell currencies
        // (0) from securities (not 0) in the shared tree.
        AddLeaf(TreeObje, root, q->Fields(0).AsInteger(), kind,
                q->Fields(2).AsString() + q->Fields(3).AsString());
    }
    g->CloseSql(q);
    if (secu) {
        // Empty security groups are removed, but the currency root stays even without children.
        QSet<QTreeWidgetItem *> keep;
        if (currRoot)
            keep.insert(currRoot);
        DeleteEmptyRoots(TreeObje, keep);
    }
    TreeObje->expandAll();
}

// Groups the persons found in TranDetail by contact type. The leaves carry id 0 because TranDetail
// refers to a person by name; the caption is therefore the key that GetPayeeList reads, and
// changing its text would break the filter.
void TReportOptionForm::FillPayeeTree()
{
    TGlobalObject *g = VtGlobalObject();
    if (!g)
        return;
    QList<QTreeWidgetItem *> roots;
    auto q = g->OpenSql(QStringLiteral("SELECT distinct(a.ContactType) FROM Contact a,TranDetail b"
                                       " WHERE a.ContactID>0 AND  a.ContactName=b.Payee"));
    for (q->First(); !q->Eof(); q->Next())
        roots << AddRoot(TreeContact, 0, q->Fields(0).AsString());
    g->CloseSql(q);
    q = g->OpenSql(QStringLiteral("SELECT DISTINCT(a.payee),b.ContactType  FROM TranDetail a,Contact b"
                                  " WHERE a.Payee=b.ContactName AND b.ContactID>0"));
    for (q->First(); !q->Eof(); q->Next()) {
        const QString type = q->Fields(1).AsString();
        // The roots have no id of their own either, so the group is found by comparing its caption
        // with the contact type.
        for (QTreeWidgetItem *root : std::as_const(roots)) {
            if (root->text(0) == type) {
                AddLeaf(TreeContact, root, 0, 0, q->Fields(0).AsString());
                break;
            }
        }
    }
    g->CloseSql(q);
    // A person typed in a record but never made a contact joins the contacts
    // of no type: one "未分类" group for both. A record without a person is
    // no one to tick; "包括未输入人员的记录" speaks for those.
    const QString unsorted = QStringLiteral("未分类");
    QTreeWidgetItem *other = nullptr;
    for (QTreeWidgetItem *root : std::as_const(roots))
        if (root->text(0) == unsorted)
            other = root;
    // The group may turn out to have no members; DeleteEmptyRoots below then removes it.
    if (!other)
        other = AddRoot(TreeContact, 0, unsorted);
    q = g->OpenSql(QStringLiteral("SELECT DISTINCT(Payee) FROM TranDetail"
                                  " WHERE TRIM(IFNULL(Payee,''))<>'' AND Payee NOT IN (SELECT ContactName FROM Contact)"));
    for (q->First(); !q->Eof(); q->Next())
        AddLeaf(TreeContact, other, 0, 0, q->Fields(0).AsString());
    g->CloseSql(q);
    DeleteEmptyRoots(TreeContact);
    TreeContact->expandAll();
}

// Sets roots and leaves alike, as the iterator visits the whole tree.
void TReportOptionForm::CheckAllNodes(TVtTreeView *ATree, bool AChecked)
{
    for (QTreeWidgetItemIterator it(ATree); *it; ++it)
        ATree->SetNodeCheckState(*it, AChecked ? csChecked : csUnchecked);
}

// Returns the nodes that have a parent. The fill methods build two levels, so these are exactly
// the leaves, and a root without children does not count as one.
QList<QTreeWidgetItem *> TReportOptionForm::Leaves(const TVtTreeView *ATree)
{
    QList<QTreeWidgetItem *> leaves;
    // The iterator's constructor takes a non-const tree; the cast is there for that and nothing is
    // changed through it.
    for (QTreeWidgetItemIterator it(const_cast<TVtTreeView *>(ATree)); *it; ++it) {
        if ((*it)->parent())
            leaves << *it;
    }
    return leaves;
}

namespace {

// The IN rule: some but not every leaf ticked.
TReportSql TickedInList(const TVtTreeView *ATree, const QList<QTreeWidgetItem *> &ALeaves)
{
    QVariantList ids;
    for (QTreeWidgetItem *leaf : ALeaves) {
        if (ATree->NodeCheckState(leaf) == csChecked)
            ids << ATree->GetItemID(leaf);
    }
    // None ticked and all ticked both mean no restriction. Of five leaves, three ticked give an IN
    // list of three ids, while zero or five give an empty condition.
    if (ids.isEmpty() || ids.size() == ALeaves.size())
        return TReportSql();
    return InList(QStringLiteral("IN"), ids);
}

} // namespace

TReportSql TReportOptionForm::GetAcctList() const
{
    return TickedInList(TreeAccount, Leaves(TreeAccount));
}

TReportSql TReportOptionForm::GetCateList() const
{
    return TickedInList(TreeCategory, Leaves(TreeCategory));
}

// Counts the currency leaves alone, so "all ticked" is judged without the securities that share
// the tree.
TReportSql TReportOptionForm::GetCurrList() const
{
    QList<QTreeWidgetItem *> leaves;
    for (QTreeWidgetItem *leaf : Leaves(TreeObje)) {
        if (TreeObje->GetParentID(leaf) == 0)
            leaves << leaf;
    }
    return TickedInList(TreeObje, leaves);
}

// Lists what to exclude, not what to keep, so lines whose object is not in the tree stay in the
// report. Unlike the IN lists, having nothing ticked is a real restriction here: each listed
// security is excluded.
TReportSql TReportOptionForm::GetSecuList() const
{
    QVariantList ids;
    for (QTreeWidgetItem *leaf : Leaves(TreeObje)) {
        if (TreeObje->GetParentID(leaf) != 0 && TreeObje->NodeCheckState(leaf) != csChecked)
            ids << TreeObje->GetItemID(leaf);
    }
    return ids.isEmpty() ? TReportSql() : InList(QStringLiteral("NOT IN"), ids);
}

// Excludes by name, like GetSecuList by id, so with everything ticked there is no condition.
// GenPayeeStr puts the list behind its IFNULL expression.
TReportSql TReportOptionForm::GetPayeeList() const
{
    QVariantList names;
    for (QTreeWidgetItem *leaf : Leaves(TreeContact)) {
        if (TreeContact->NodeCheckState(leaf) != csChecked)
            names << leaf->text(0);
    }
    // Records without a person have no leaf in the tree, so this box adds their exclusion to the
    // same list.
    if (!vclpayeenull->isChecked())
        names << QString();
    return names.isEmpty() ? TReportSql() : InList(QStringLiteral("NOT IN"), names);
}

// Checks the ticked groups in the order of the sheet and stops at the first error, with the hint
// at the field concerned. Equal start and end dates pass, which allows a range of one day.
bool TReportOptionForm::Verify()
{
    if (vclincludedate->isChecked() && vclmintrandate->Date() > vclmaxtrandate->Date()) {
        HintError(vclmaxtrandate, QStringLiteral("截止日期应大于开始日期！"));
        return false;
    }
    if (vclincludeenterdate->isChecked() && vclminenterdate->Date() > vclmaxenterdate->Date()) {
        HintError(vclmaxenterdate, QStringLiteral("截止日期应大于开始日期！"));
        return false;
    }
    // A maximum of 0 stands for no upper limit, as in GenBasicAmountStr. So 100 to 0 is accepted,
    // while 100 to 50 is refused.
    if (vclincludeamount->isChecked() && vclmaxamount->Value() < vclminamount->Value()
        && vclmaxamount->Value() != 0) {
        HintError(vclmaxamount, QStringLiteral("最大金额填写不正确！"));
        return false;
    }
    if (vclincludecomment->isChecked() && vclcomment->text().isEmpty()) {
        HintError(vclcomment, QStringLiteral("请填写备注！"));
        return false;
    }
    if (vclincludetag->isChecked() && vcltrantag->text().isEmpty()) {
        HintError(vcltrantag, QStringLiteral("请填写标签！"));
        return false;
    }
    if (vclincludeplace->isChecked() && vcltranplace->text().isEmpty()) {
        HintError(vcltranplace, QStringLiteral("请填写商家！"));
        return false;
    }
    return true;
}

// Copies the ticked groups into the filter. Dates are stored as text, the form in which DateBounds
// expects them, and both ends are written together because it needs the pair.
void TReportOptionForm::SaveBasicOption()
{
    TReportFilter &p = ReportParam;
    if (vclincludedate->isChecked() && p.ShowDate) {
        p.FMinDate = vclmintrandate->Date().ToDateText();
        p.FMaxDate = vclmaxtrandate->Date().ToDateText();
    }
    if (vclincludeenterdate->isChecked() && p.ShowDate) {
        p.FEnterMinDate = vclminenterdate->Date().ToDateText();
        p.FEnterMaxDate = vclmaxenterdate->Date().ToDateText();
    }
    if (vclincludeamount->isChecked()) {
        p.FMinAmount = Money::FromDouble(vclminamount->Value());
        p.FMaxAmount = Money::FromDouble(vclmaxamount->Value());
    }
    // The text is stored trimmed, so blanks typed around a word do not become part of the search
    // pattern.
    if (vclincludecomment->isChecked() && !vclcomment->text().trimmed().isEmpty())
        p.FComment = vclcomment->text().trimmed();
    if (vclincludetag->isChecked() && !vcltrantag->text().trimmed().isEmpty())
        p.FTranTag = vcltrantag->text().trimmed();
    if (vclincludeplace->isChecked() && !vcltranplace->text().trimmed().isEmpty())
        p.FTranPlace = vcltranplace->text().trimmed();
}

// Reads just the sheets the report offers. The tree of a hidden sheet was not filled, so the
// filter keeps the list it came with.
void TReportOptionForm::CollectOption()
{
    TReportFilter &p = ReportParam;
    if (p.ShowBasic)
        SaveBasicOption();
    if (p.ShowAcct)
        p.FAcctStr = GetAcctList();
    if (p.ShowCate)
        p.FCateStr = GetCateList();
    if (p.ShowCurr)
        p.FCurrStr = GetCurrList();
    if (p.ShowPayee)
        p.FPayeeStr = GetPayeeList();
    if (p.ShowSecu)
        p.FSecuStr = GetSecuList();
}

// A failed check leaves the dialog open with the input intact. The filter is collected before
// accept() ends the dialog, so the caller finds it complete.
void TReportOptionForm::OkClicked()
{
    if (!Verify())
        return;
    CollectOption();
    accept();
}

// The form works on a copy, assigned before InitForm because that reads the flags and dates.
// Collecting happens in OkClicked, so after a cancel the copy goes back with the values it came
// with and the result is false.
bool ShowReportOptionDlg(TReportFilter &AOption)
{
    TReportOptionForm form;
    form.ReportParam = AOption;
    form.InitForm();
    const bool ok = VtExecModal(form) == mrOk;
    AOption = form.ReportParam;
    return ok;
}
