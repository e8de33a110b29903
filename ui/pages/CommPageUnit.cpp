/*
 * Implements the shell shared by the content pages: a warning bar above an empty content panel,
 * and an activation sequence whose steps do nothing until a descendant overrides them. The bar's
 * state is a list of warnings plus one index. Adding a warning or pressing a bar button changes
 * that pair, and ShowTopWarn then redraws the bar from it or retires it once the index has passed
 * the end. The bar's children sit in no layout, so their geometry is recomputed when the bar
 * resizes or its contents change.
 */
#include "CommPageUnit.h"

#include "VtChart.h"

#include "VtCommandGate.h"

#include "VtTheme.h"

#include "VtFormDisplay.h"
#include "VtGlobal.h"
#include "VtHintballoon.h"
#include "VtPlanningBase.h"

#include <QKeyEvent>
#include <QApplication>
#include <QAbstractButton>
#include <QChart>
#include <QEvent>
#include <QLabel>
#include <QLegend>
#include <QLoggingCategory>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

Q_DECLARE_LOGGING_CATEGORY(lcUi)

namespace {

// The alert model of the open book, or null.
TAlertMasterBase *AlertModel()
{
    // Looked up at each use instead of being kept, so callers have to check for null each time.
    TGlobalObject *global = VtGlobalObject();
    return global ? global->AlertList() : nullptr;
}

// The size is set here because the bar has no layout; PnlTopHintResize only moves these buttons.
// NoFocus keeps the keyboard focus in the page's content when one is clicked.
QToolButton *BarButton(QWidget *parent, const char *name, const char *icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(VtIcon(QString::fromLatin1(icon)));
    button->resize(24, 24);
    return button;
}

} // namespace

TCommPage::TCommPage(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PnlTopHint = new QFrame(this);
    PnlTopHint->setObjectName(QStringLiteral("PnlTopHint"));
    PnlTopHint->setFixedHeight(35);
    PnlTopHint->setAutoFillBackground(true);
    PnlTopHint->setVisible(false);
    // Both filters lead to eventFilter: the one on the bar catches its resizes, the one on the
    // page itself catches Return and Enter.
    PnlTopHint->installEventFilter(this);
    installEventFilter(this);

    ImgTopWarnFlag = new QLabel(PnlTopHint);
    ImgTopWarnFlag->setObjectName(QStringLiteral("ImgTopWarnFlag"));
    ImgTopWarnFlag->setPixmap(VtIcon(QStringLiteral("warning")).pixmap(QSize(16, 16), devicePixelRatioF()));
    ImgTopWarnFlag->setAlignment(Qt::AlignCenter);

    LblTopWarnMain = new QLabel(PnlTopHint);
    LblTopWarnMain->setObjectName(QStringLiteral("LblTopWarnMain"));
    // Plain text shows a warning containing markup characters literally instead of letting QLabel
    // detect rich text.
    LblTopWarnMain->setTextFormat(Qt::PlainText);

    btnnoalert = new QToolButton(PnlTopHint);
    btnnoalert->setObjectName(QStringLiteral("btnnoalert"));
    btnnoalert->setText(QStringLiteral("本月不提醒"));
    btnnoalert->setAutoRaise(true);
    btnnoalert->setFocusPolicy(Qt::NoFocus);
    btnnoalert->setVisible(false);

    btnTopWarnPrior = BarButton(PnlTopHint, "btnTopWarnPrior", "back");
    btnTopWarnNext = BarButton(PnlTopHint, "btnTopWarnNext", "forward");
    // The text is a placeholder; ShowTopWarn replaces it whenever it shows the bar.
    lbltopwarnsum = new QLabel(QStringLiteral("1/2"), PnlTopHint);
    lbltopwarnsum->setObjectName(QStringLiteral("lbltopwarnsum"));
    lbltopwarnsum->setAlignment(Qt::AlignCenter);
    btntophintclose = BarButton(PnlTopHint, "btntophintclose", "close");

    connect(btnTopWarnNext, &QToolButton::clicked, this, &TCommPage::btnTopWarnNextClick);
    connect(btnTopWarnPrior, &QToolButton::clicked, this, &TCommPage::btnTopWarnPriorClick);
    connect(btnnoalert, &QToolButton::clicked, this, &TCommPage::btnnoalertClick);
    connect(btntophintclose, &QToolButton::clicked, this, &TCommPage::btntophintcloseClick);

    pnlbackgroud = new QFrame(this);
    pnlbackgroud->setObjectName(QStringLiteral("pnlbackgroud"));
    pnlbackgroud->setFrameShape(QFrame::NoFrame);

    layout->addWidget(PnlTopHint);
    layout->addWidget(pnlbackgroud, 1);

    HintBalloon = new TVtHintBalloonControl(this);
    PnlTopHintResize();
}

TCommPage::~TCommPage() = default;

// Every step runs again on each activation. A plain connect in SetControlsEvent would therefore
// add a second connection on the second visit and call its slot twice; overrides must tolerate
// repetition.
void TCommPage::ActivatePage()
{
    InitializeVar();
    InitializeVcl();
    BeforeLoadData();
    LoadData();
    AfterLoadData();
    SetControlsState();
    SetControlsEvent();
    // A command whose hook or page a later layer registered since comes alive.
    VtRecheckCommandGates(this);
}

void TCommPage::BeforeLoadData()
{
}

void TCommPage::LoadData()
{
}

void TCommPage::AfterLoadData()
{
}

void TCommPage::SetControlsState()
{
}

void TCommPage::SetControlsEvent()
{
}

void TCommPage::InitializeVcl()
{
}

void TCommPage::InitializeVar()
{
}

// Does nothing for null. The background comes from the page's current palette, so a chart needs
// another reset to follow a palette change. A page that wants a title or legend must set it after
// this call.
void TCommPage::ResetChart(QChart *AChart)
{
    if (!AChart)
        return;
    VtClearChart(AChart);
    AChart->setBackgroundBrush(palette().color(QPalette::Base));
    AChart->setPlotAreaBackgroundVisible(false);
    AChart->setDropShadowEnabled(false);
    AChart->setTitle(QString());
    AChart->legend()->hide();
}

void TCommPage::Print()
{
}

void TCommPage::SetPrintParam()
{
}

void TCommPage::LoadSkinColor()
{
}

void TCommPage::RecordAdded(int)
{
}

void TCommPage::RecordChanged(int)
{
}

bool TCommPage::SubjectGone() const
{
    return false;
}

void TCommPage::ShowPage(TPageTag APageTag, int ABusinessTag, const QString &AParamTag, const QString &ALongParam)
{
    // FPageAdmin is a QPointer, so it is null both before a host is set and after the host was
    // destroyed. The request is then logged and dropped.
    if (!FPageAdmin) {
        qCDebug(lcUi) << "page has no host; cannot show page" << VtEnumName(APageTag);
        return;
    }
    FPageAdmin->AddFormEx(APageTag, ABusinessTag, AParamTag, ALongParam);
}

// The index stays put while a warning is showing: with 1/1 on the bar, another warning only turns
// the counter into 1/2. Equal warnings are not merged.
void TCommPage::AddTopWarn(int APoolID, const QString &AWarnStr)
{
    FWarnList.append(TTopWarnItem{AWarnStr, APoolID});
    ShowTopWarn();
}

void TCommPage::HintInfo(QWidget *AControl, const QString &AHintStr, int ADuration)
{
    if (!AControl)
        return;
    HintBalloon->SetDuration(ADuration);
    // Points at the control's lower left corner, in screen coordinates.
    const QPoint below = AControl->mapToGlobal(QPoint(0, AControl->height()));
    HintBalloon->ShowTextHintBalloon(bmtInfo, QStringLiteral("提示"), AHintStr, AControl->width(), below.x(),
                                     below.y(), nullptr, bapTopLeft);
}

void TCommPage::ShowTopWarn()
{
    if (FWarnList.isEmpty())
        return;
    // An index past the end means the user has stepped through everything. With two warnings, Next
    // at 2/2 raises the index to 2, which exceeds 1, so the bar hides and the list is emptied.
    if (FCurrentTopHint > FWarnList.size() - 1) {
        PnlTopHint->setVisible(false);
        FWarnList.clear();
        // As after a close: the next warning starts again at the first, and
        // is not taken for one lying past the end and dropped.
        FCurrentTopHint = -1;
        return;
    }
    PnlTopHint->setVisible(true);
    if (FWarnList.size() == 1 || FCurrentTopHint < 0)
        FCurrentTopHint = 0;
    // Next stays enabled on the last of several warnings, where pressing it closes the bar. Prior
    // is enabled only above index 0, so it cannot step below the first.
    btnTopWarnNext->setEnabled(FWarnList.size() > 1);
    btnTopWarnPrior->setEnabled(FCurrentTopHint > 0);
    lbltopwarnsum->setText(QStringLiteral("%1/%2").arg(FCurrentTopHint + 1).arg(FWarnList.size()));
    const TTopWarnItem &warn = FWarnList.at(FCurrentTopHint);
    LblTopWarnMain->setText(warn.Text);
    TAlertMasterBase *alerts = AlertModel();
    btnnoalert->setVisible(alerts && alerts->AlertCanBeDefer(warn.PoolID));
    // Needed even though the bar's size is unchanged: showing or hiding btnnoalert changes the
    // room left for the text, and no resize event reports that.
    PnlTopHintResize();
}

void TCommPage::btnTopWarnNextClick()
{
    ++FCurrentTopHint;
    ShowTopWarn();
}

void TCommPage::btnTopWarnPriorClick()
{
    --FCurrentTopHint;
    ShowTopWarn();
}

// Moves on whether or not a model took the deferral. The warning stays in the list, so after
// deferring the first of two the bar shows 2/2 and Prior still leads back to it.
void TCommPage::btnnoalertClick()
{
    if (FCurrentTopHint >= 0 && FCurrentTopHint < FWarnList.size()) {
        if (TAlertMasterBase *alerts = AlertModel())
            alerts->DeferAlert(FWarnList.at(FCurrentTopHint).PoolID);
        else
            qCDebug(lcUi) << "no alert model; alert not deferred";
    }
    ++FCurrentTopHint;
    ShowTopWarn();
}

void TCommPage::btntophintcloseClick()
{
    PnlTopHint->setVisible(false);
    FCurrentTopHint = -1;
    FWarnList.clear();
}

bool TCommPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PnlTopHint && event->type() == QEvent::Resize)
        PnlTopHintResize();
    // A page has no default button: Return or Enter on a focused button
    // (which passes the key on to its page) presses it, as Space does.
    if (watched == this && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
        // Keypad Enter carries KeypadModifier, so that bit is masked out; Ctrl, Shift or Alt still
        // disqualify the key. A disabled or hidden button is left out so that the key travels on
        // instead of being swallowed.
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && button && isAncestorOf(button)
            && button->isEnabled() && button->isVisible()) {
            button->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Places the children from the right edge inwards. At width 800 the 24-pixel close button is at
// 772, Next at 730, the counter at 705 and Prior at 670. Without btnnoalert the text runs from 32
// to 664; an 80-pixel btnnoalert sits at 584 and ends the text at 578.
void TCommPage::PnlTopHintResize()
{
    const int width = PnlTopHint->width();
    const int height = PnlTopHint->height();
    const auto middle = [height](int h) { return (height - h) / 2; };
    ImgTopWarnFlag->setGeometry(0, 0, 28, height);
    btntophintclose->move(width - btntophintclose->width() - 4, middle(btntophintclose->height()));
    btnTopWarnNext->move(width - 70, middle(btnTopWarnNext->height()));
    lbltopwarnsum->setGeometry(width - 95, 0, 25, height);
    btnTopWarnPrior->move(width - 130, middle(btnTopWarnPrior->height()));
    // The size must be settled before the move, because the button's x is derived from its width.
    btnnoalert->adjustSize();
    btnnoalert->move(width - 130 - 6 - btnnoalert->width(), middle(btnnoalert->height()));
    // isVisibleTo asks whether the button would show if the bar did, so the result is right even
    // while the page itself is still hidden. The qMax below keeps the text width from going
    // negative on a narrow bar.
    const int textRight = (btnnoalert->isVisibleTo(PnlTopHint) ? btnnoalert->x() : width - 130) - 6;
    LblTopWarnMain->setGeometry(ImgTopWarnFlag->width() + 4, 0, qMax(0, textRight - ImgTopWarnFlag->width() - 4),
                                height);
}
