/*
 * Provides the frame that the reference-data pages share: a navigation panel, an online-update
 * link and, on request, the three record commands. The panel is built from one table of groups and
 * links, and a second table maps each caption to a page and business tag. A click travels from the
 * label through its trimmed caption to OpenInfoPage, which looks the text up and calls ShowPage.
 * The captions are therefore the key between the two tables, and a text changed in one must be
 * changed in the other.
 */
#include "BaseFinanceInfoPageUnit.h"

#include "VtGrid.h"
#include "VtNavPanel.h"
#include "VtTBXControls.h"
#include "VtTheme.h"
#include "VtUiServices.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <tuple>

namespace {

// Name becomes the link's object name and is read as Latin-1; Caption is shown and read as UTF-8,
// so Chinese text belongs only there.
struct TInfoLink
{
    const char *Name;
    const char *Caption;
};

struct TInfoGroup
{
    const char *Name;
    const char *Title;
    QList<TInfoLink> Links;
};

// The panel, top to bottom. "保险产品 " carries a blank that the click trims.
const QList<TInfoGroup> &InfoGroups()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid for each page made later.
    static const QList<TInfoGroup> groups = {
        {"titlebank", "银行类",
         {{"lblcurrency", "货币与汇率"},
          {"lblcard", "银行卡"},
          {"lblbankrate", "存贷款利率"},
          {"lblbankfianance", "银行理财产品"}}},
        {"titleinvest", "投资类",
         {{"lblsecurity", "证券代码与行情"},
          {"lblsecufee", "证券交易费率"},
          {"lblopenfund", "基金费率与净值"},
          {"lblbond", "债券"},
          {"lblsecuright", "权证资料"},
          {"lblinsure", "保险产品 "},
          {"lblintrust", "信托产品"},
          {"lblgold", "贵金属"},
          {"lblotherinve", "其它投资"}}},
        {"titlecompany", "公司类",
         {{"lblcombank", "银行机构"},
          {"lblcomfund", "基金公司"},
          {"lblcomsecu", "证券公司"},
          {"lblcominsure", "保险公司"},
          {"lblcomintrust", "信托公司"}}},
        {"titletax", "税务类", {{"lbltax", "税种及税率"}}},
    };
    return groups;
}

// Business tells apart the entries that share a page: the five company captions all open
// ptFICompanyPage with tags 0 to 4, and the other captions pass 0.
struct TInfoTarget
{
    const char *Caption;
    TPageTag Page;
    int Business;
};

// The captions in the order they are compared, with the page each opens.
constexpr TInfoTarget kTargets[] = {
    {"货币与汇率", ptCurrencyPage, 0},
    {"权证资料", ptFISecuRightPage, 0},
    {"存贷款利率", ptFIBankRatePage, 0},
    {"证券代码与行情", ptSecurityObjectPage, 0},
    {"证券交易费率", ptFISecurityFeePage, 0},
    {"基金费率与净值", ptOpenFundObjectPage, 0},
    {"银行机构", ptFICompanyPage, 0},
    {"证券公司", ptFICompanyPage, 1},
    {"基金公司", ptFICompanyPage, 2},
    {"保险公司", ptFICompanyPage, 4},
    {"信托公司", ptFICompanyPage, 3},
    {"银行卡", ptFIBankCardPage, 0},
    {"税种及税率", ptFITaxPage, 0},
    {"银行理财产品", ptFinanceObjectPage, 0},
    {"保险产品", ptFIInsurePage, 0},
    {"信托产品", ptFIIntrustPage, 0},
    {"债券", ptBondObjectPage, 0},
    {"贵金属", ptGoldObjectPage, 0},
    {"其它投资", ptOtherInveObjectPage, 0},
};

} // namespace

TBaseFinanceInfoPage::TBaseFinanceInfoPage(QWidget *parent)
    : TDetailGridPage(parent)
{
    setObjectName(QStringLiteral("BaseFinanceInfoPage"));

    // The action is made before the label, which takes its icon from it. Link and action share one
    // enabled state, which SetControlsState sets on the action.
    atnetupdate = new QAction(QStringLiteral("联网更新"), this);
    atnetupdate->setObjectName(QStringLiteral("atnetupdate"));
    atnetupdate->setIcon(VtIcon(QStringLiteral("refresh")));
    addAction(atnetupdate);
    connect(atnetupdate, &QAction::triggered, this, &TBaseFinanceInfoPage::atnetupdateExecute);
    lblnetupdate = new TVtNavLabel(pnlhead);
    lblnetupdate->setObjectName(QStringLiteral("lblnetupdate"));
    lblnetupdate->SetShowHotBand(false);
    lblnetupdate->setFocusPolicy(Qt::StrongFocus);
    lblnetupdate->setCursor(Qt::PointingHandCursor);
    lblnetupdate->SetImages({atnetupdate->icon()});
    lblnetupdate->SetImageIndex(0);
    VtSetTextRole(lblnetupdate, QStringLiteral("link"));
    lblnetupdate->SetAction(atnetupdate);
    // The cast is unchecked: the head panel's layout has to be a box layout.
    static_cast<QBoxLayout *>(pnlhead->layout())->addWidget(lblnetupdate, 0, Qt::AlignRight | Qt::AlignVCenter);

    GridMaster->SetColCount(2);
    GridMaster->SetColumnName(0, QStringLiteral("nodeid"));
    GridMaster->SetColumnName(1, QStringLiteral("objename"));
    GridMaster->SetHeaders({QString(), QStringLiteral("名称")});
    GridMaster->SetColWidths(0, 47);
    GridMaster->SetColWidths(1, 341);

    NavPanel = new TVtNavPanel(this);
    for (const TInfoGroup &group : InfoGroups()) {
        NavPanel->AddGroup(QString::fromLatin1(group.Name), QString::fromUtf8(group.Title));
        for (const TInfoLink &link : group.Links)
            NavPanel->AddLink(QString::fromLatin1(link.Name), QString::fromUtf8(link.Caption));
    }
    // One slot serves all the links; it tells them apart by the label that was clicked, not by
    // object name.
    connect(NavPanel, &TVtNavPanel::LinkClicked, this, &TBaseFinanceInfoPage::lblbankfiananceClick);
}

TBaseFinanceInfoPage::~TBaseFinanceInfoPage() = default;

void TBaseFinanceInfoPage::SetControlsState()
{
    TDetailGridPage::SetControlsState();
    // The update dialog belongs to the online services, which may come later.
    atnetupdate->setEnabled(VtHasInfoUpdateDlg());
}

void TBaseFinanceInfoPage::AddCommandButtons()
{
    auto *buttons = static_cast<QBoxLayout *>(pnlbutton->layout());
    buttons->setSpacing(VtThemeMetric::Spacing);
    // Makes one action and its button. The button only triggers the action, so a click and any
    // other use of the action run the same method, and a disabled action runs nothing.
    const auto command = [this, buttons](const char *action, const char *button, const QString &caption,
                                         void (TBaseFinanceInfoPage::*run)()) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(action));
        addAction(a);
        connect(a, &QAction::triggered, this, run);
        auto *b = new QPushButton(caption, pnlbutton);
        b->setObjectName(QString::fromLatin1(button));
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        // A page enables or disables the action alone and the button follows. With the button as
        // context, the connection ends when the button is destroyed.
        connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        buttons->addWidget(b);
        return std::pair{a, b};
    };
    // The pair is unpacked straight into the members. They are null until this method has run, and
    // a second call would add a second set of buttons.
    std::tie(tstnew, btnnew) = command("tstnew", "btnnew", QStringLiteral("新增"), &TBaseFinanceInfoPage::RunAdd);
    std::tie(tstupdate, btnupdate) =
        command("tstupdate", "btnupdate", QStringLiteral("修改"), &TBaseFinanceInfoPage::RunUpdate);
    std::tie(tstdelete, btndelete) =
        command("tstdelete", "btndelete", QStringLiteral("删除"), &TBaseFinanceInfoPage::RunDelete);
    buttons->addStretch(1);
    // The strip sits above the grid with the page's spacing.
    buttons->setContentsMargins(0, 0, 0, VtThemeMetric::Spacing);
}

void TBaseFinanceInfoPage::RunAdd()
{
    AddRecord();
}

void TBaseFinanceInfoPage::RunUpdate()
{
    UpdateRecord();
}

void TBaseFinanceInfoPage::RunDelete()
{
    DeleteRecord();
}

void TBaseFinanceInfoPage::OpenInfoPage(const QString &ACaption)
{
    // The first equal caption wins, but no caption appears twice, so the order of the table does
    // not affect the result.
    for (const TInfoTarget &target : kTargets) {
        if (ACaption == QString::fromUtf8(target.Caption)) {
            ShowPage(target.Page, target.Business);
            return;
        }
    }
}

void TBaseFinanceInfoPage::lblbankfiananceClick(TVtNavLabel *ALabel)
{
    // The panel's "保险产品 " becomes "保险产品" here and so finds ptFIInsurePage; untrimmed it would
    // match no entry.
    OpenInfoPage(ALabel->text().trimmed());
}

void TBaseFinanceInfoPage::atnetupdateExecute()
{
    VtShowInfoUpdateDlg();
}
