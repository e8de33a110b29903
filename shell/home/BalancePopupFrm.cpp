/*
 * Fills a popup with a button for each requested account type from 0 to 80 and a grid of the
 * existing accounts of the requested types with their balances. InitForm takes the set of types
 * and LoadAcct rebuilds both parts, using ResetSize and AddNewAcctControl, which TBalancePopupForm
 * supplies for the balloon layout. A click on a button or an account row closes the popup and
 * passes a type tag or an account ID to the home page, if one is shown.
 */
#include "BalancePopupFrm.h"

#include "HomeFrm.h"
#include "VtAccount.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtRelation.h"
#include "VtTheme.h"

#include <QFrame>
#include <QHash>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kPopupWidth = 330;
constexpr int kBalanceHeight = 240;
constexpr int kRowHeight = 26;
constexpr int kFirstButtonTop = 6;

} // namespace

TAcctPopupForm::TAcctPopupForm(QWidget *parent)
    : TShapeForm(parent)
{
    gridmain = new VtGrid(pnlcenter);
    gridmain->setObjectName(QStringLiteral("gridmain"));
    gridmain->SetColCount(4);
    gridmain->SetHeaders({QString(), QStringLiteral("账户"), QStringLiteral("币种"), QStringLiteral("余额")});
    gridmain->SetMoneyColumn(3);
    // Zero width hides the account ID, which RowClicked reads back from this column.
    gridmain->SetColWidths(0, 0);
    gridmain->SetColWidths(1, 130);
    gridmain->SetColWidths(2, 60);
    gridmain->SetColWidths(3, 100);
    gridmain->setFocusPolicy(Qt::NoFocus);
    gridmain->verticalHeader()->setDefaultSectionSize(kRowHeight);
    auto *layout = new QHBoxLayout(pnlcenter);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gridmain, 1);
    connect(gridmain, &VtGrid::ClickCell, this, [this](int ARow, int) { RowClicked(ARow); });
}

int TAcctPopupForm::NewAcctTag(int AAcctType)
{
    // Types 43 and 52 both yield 80, other types themselves; NewAcctClicked passes the result to
    // the home page.
    return AAcctType == 43 || AAcctType == 52 ? 80 : AAcctType;
}

void TAcctPopupForm::InitForm(const TAccountTypes &ATypes)
{
    TShapeForm::InitForm();
    // With unchanged types the buttons and balances of the last load stay as they are. FLoaded
    // lets the first call through even if the set equals the initial one.
    if (FLoaded && ATypes == FAcctTypes)
        return;
    FAcctTypes = ATypes;
    LoadAcct();
}

void TAcctPopupForm::LoadAcct()
{
    FLoaded = true;
    qDeleteAll(FNewAcctControls);
    FNewAcctControls.clear();
    // Comes after the old buttons are gone and before new ones are placed, because
    // AddNewAcctControl only ever enlarges the band.
    ResetSize();
    int k = 0;
    for (int type = 0; type <= 80; ++type) {
        if (!FAcctTypes.contains(type))
            continue;
        QWidget *control = AddNewAcctControl(type, k++);
        control->setProperty("tag", NewAcctTag(type));
        // A child widget added to a parent that is already visible stays hidden until shown.
        control->show();
        FNewAcctControls << control;
    }

    gridmain->ClearRows();
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    // Read once up front, so the account loop needs no query per row; an unknown currency gives an
    // empty cell.
    QHash<int, QString> currencies;
    TVtQueryPtr q = global->OpenSql(QStringLiteral("SELECT ObjeID,ChineseName FROM ObjeCurrency"));
    for (q->First(); !q->Eof(); q->Next())
        currencies.insert(q->Fields(0).AsInteger(), q->Fields(1).AsString());
    TAccount *accounts = AcctList(*global);
    for (int i = 0; i < accounts->Count(); ++i) {
        TAcctBasicItem *acct = accounts->Items(i);
        if (acct->WriteOff() || acct->Hide() || !FAcctTypes.contains(acct->AcctType()))
            continue;
        const int r = gridmain->RowCount();
        gridmain->SetRowCount(r + 1);
        gridmain->SetCells(0, r, QString::number(acct->ID()));
        gridmain->SetCells(1, r, acct->Name());
        gridmain->SetCells(2, r, currencies.value(acct->CurrID()));
        const Money balance = acct->BaseBalance();
        if (balance.IsZero())
            gridmain->SetCells(3, r, QString());
        else
            gridmain->SetMoneyCell(3, r, balance);
    }
}

void TAcctPopupForm::NewAcctClicked(QWidget *AControl)
{
    // The popup's page actions go to the home page on show, none otherwise.
    THomePage *home = THomePage::Shown();
    close();
    // AControl is read after close(), so closing must not destroy the buttons at once.
    if (home)
        home->NewAcctClick(AControl->property("tag").toInt());
}

void TAcctPopupForm::RowClicked(int ARow)
{
    if (ARow < 1 || ARow >= gridmain->RowCount())
        return;
    const int acctId = gridmain->Cells(0, ARow).toInt();
    THomePage *home = THomePage::Shown();
    close();
    if (home && acctId > 0)
        home->GotoFastAcct(acctId);
}

// --- the balance balloon ------------------------------------------------------

TBalancePopupForm::TBalancePopupForm(QWidget *parent)
    : TAcctPopupForm(parent)
{
    setObjectName(QStringLiteral("TBalancePopupForm"));
    pnltop->hide();
    resize(kPopupWidth, kBalanceHeight);
}

void TBalancePopupForm::ResetSize()
{
    FBottomHeight = 41;
    pnlbottom->setFixedHeight(FBottomHeight);
    resize(kPopupWidth, kBalanceHeight);
    ForgetShape();
}

QWidget *TBalancePopupForm::AddNewAcctControl(int AAcctType, int AIndex)
{
    auto *button = new QPushButton(VtIcon(QStringLiteral("new")), QStringLiteral("新建") + GetAcctTypeName(AAcctType),
                                   pnlbottom);
    button->setObjectName(QStringLiteral("button") + GetAcctTypeCode(AAcctType));
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedWidth(115);
    // Two kinds to a row, side by side ("新建活期存款" beside "新建定期存款"),
    // the next row below them.
    const int pitch = std::max(30, button->sizeHint().height() + 4);
    button->move(AIndex % 2 == 0 ? 10 : 160, kFirstButtonTop + AIndex / 2 * pitch);
    // The band grows to hold a row below its height.
    const int needed = button->y() + button->sizeHint().height() + 4;
    if (needed > FBottomHeight) {
        // The window grows by the same amount as the band, so the band takes no height from the
        // grid. With a size hint 24 high, the third button sits at y 36 and needs 64, so the band
        // goes from 41 to 64 and the window from 240 to 263.
        resize(width(), height() + needed - FBottomHeight);
        FBottomHeight = needed;
    }
    pnlbottom->setFixedHeight(FBottomHeight);
    connect(button, &QPushButton::clicked, this, [this, button] { NewAcctClicked(button); });
    return button;
}
