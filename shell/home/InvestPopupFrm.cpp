/*
 * Recasts the inherited account balloon as two columns: the top and bottom bars are hidden, and a
 * column at the left of the centre panel takes the links for creating accounts.
 */
#include "InvestPopupFrm.h"

#include "VtGrid.h"
#include "VtRelation.h"
#include "VtTBXControls.h"
#include "VtTheme.h"

#include <QFrame>
#include <QHBoxLayout>

namespace {

constexpr int kPopupWidth = 460;
constexpr int kPopupHeight = 290;
constexpr int kLinkStep = 35;

} // namespace

TInvestPopupForm::TInvestPopupForm(QWidget *parent)
    : TAcctPopupForm(parent)
{
    setObjectName(QStringLiteral("TInvestPopupForm"));
    pnltop->hide();
    pnlbottom->hide();
    pnlleft = new QFrame(pnlcenter);
    pnlleft->setObjectName(QStringLiteral("pnlleft"));
    pnlleft->setFixedWidth(140);
    // The cast relies on the base form giving pnlcenter a horizontal layout; index 0 puts the
    // column left of what is already there.
    static_cast<QHBoxLayout *>(pnlcenter->layout())->insertWidget(0, pnlleft);
    resize(kPopupWidth, kPopupHeight);
}

void TInvestPopupForm::ResetSize()
{
    resize(kPopupWidth, kPopupHeight);
}

QWidget *TInvestPopupForm::AddNewAcctControl(int AAcctType, int AIndex)
{
    auto *link = new TVtNavLabel(QStringLiteral("新建") + GetAcctTypeName(AAcctType), pnlleft);
    link->setObjectName(QStringLiteral("nav") + GetAcctTypeCode(AAcctType));
    link->SetImages({VtIcon(QStringLiteral("new")), VtIcon(QStringLiteral("forward"))});
    link->SetImageIndex(0);
    link->SetHotImageIndex(1);
    link->setCursor(Qt::PointingHandCursor);
    // pnlleft has no layout, so links are placed by index: index 2 lands at y = 6 + 2 * 35 = 76.
    link->setGeometry(6, 6 + AIndex * kLinkStep, 130, 24);
    connect(link, &TVtNavLabel::Clicked, this, [this, link] { NewAcctClicked(link); });
    return link;
}
