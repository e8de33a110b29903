/*
 * Builds a column of titled links into a grid page's left dock and keeps each link's hover mark in
 * step with the mouse and the focus. The constructor puts an inner column above a stretch in the
 * page's own layout; groups, links and widgets are appended to that column, so the order of the
 * calls is the order on screen. Both kinds of link come from NewLink, which makes the panel their
 * event filter.
 */
#include "VtNavPanel.h"

#include "BaseGridPageUnit.h"
#include "VtTBXControls.h"
#include "VtTheme.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>

namespace {

// The panel's image list: only the hover mark has a picture.
QList<QIcon> NavImages()
{
    // Labels pick a picture by its index, so eight empty icons (0 to 7) come first to put the
    // picture at HoverMark, 8.
    QList<QIcon> images;
    for (int i = 0; i < TVtNavPanel::HoverMark; ++i)
        images << QIcon();
    images << VtIcon(QStringLiteral("forward"));
    return images;
}

} // namespace

TVtNavPanel::TVtNavPanel(TBaseGridPage *APage)
    : QObject(APage)
{
    APage->DockLeft->setVisible(true);
    APage->pnlcommleft->setMinimumWidth(164);
    // The page must already have given pnlcommleft a box layout: the cast is unchecked and its
    // result is used at once.
    auto *outer = static_cast<QBoxLayout *>(APage->pnlcommleft->layout());
    outer->setContentsMargins(VtThemeMetric::LayoutMargin, VtThemeMetric::LayoutMargin, VtThemeMetric::LayoutMargin,
                              VtThemeMetric::LayoutMargin);
    FLayout = new QVBoxLayout;
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(2);
    outer->addLayout(FLayout);
    outer->addStretch(1);
    FOuter = outer;
}

void TVtNavPanel::AddWidget(QWidget *AWidget)
{
    AWidget->setParent(FLayout->parentWidget());
    FLayout->addWidget(AWidget, 1);
    // The links keep their height; the widget takes what the stretch below had.
    FOuter->setStretchFactor(FLayout, 1);
    // The constructor's stretch is found by position, so nothing may be appended to the outer
    // layout after it.
    FOuter->setStretch(FOuter->count() - 1, 0);
}

QLabel *TVtNavPanel::AddGroup(const QString &AName, const QString &ATitle)
{
    auto *title = new QLabel(ATitle, FLayout->parentWidget());
    title->setObjectName(AName);
    VtSetTextRole(title, QStringLiteral("section"));
    if (FLayout->count() > 0)
        FLayout->addSpacing(VtThemeMetric::Spacing);
    FLayout->addWidget(title);
    return title;
}

TVtNavLabel *TVtNavPanel::NewLink(const QString &AName, const QString &ACaption)
{
    auto *label = new TVtNavLabel(ACaption, FLayout->parentWidget());
    label->setObjectName(AName);
    label->setFocusPolicy(Qt::StrongFocus);
    label->setCursor(Qt::PointingHandCursor);
    label->SetImages(NavImages());
    label->installEventFilter(this);
    FLayout->addWidget(label);
    FLinks << label;
    return label;
}

TVtNavLabel *TVtNavPanel::AddLink(const QString &AName, const QString &ACaption)
{
    TVtNavLabel *label = NewLink(AName, ACaption);
    connect(label, &TVtNavLabel::Clicked, this, [this, label] { emit LinkClicked(label); });
    return label;
}

TVtNavLabel *TVtNavPanel::AddActionLink(const QString &AName, QAction *AAction)
{
    // This link is not connected to LinkClicked; listeners of that signal hear only the links made
    // by AddLink.
    TVtNavLabel *label = NewLink(AName, AAction->text());
    label->SetAction(AAction);
    return label;
}

TVtNavLabel *TVtNavPanel::Link(const QString &AName) const
{
    for (TVtNavLabel *label : FLinks) {
        if (label->objectName() == AName)
            return label;
    }
    return nullptr;
}

void TVtNavPanel::MarkLink(TVtNavLabel *ALabel, bool AHot)
{
    ALabel->SetImageIndex(AHot ? HoverMark : -1);
}

bool TVtNavPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *label = qobject_cast<TVtNavLabel *>(watched)) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::FocusIn:
            MarkLink(label, true);
            break;
        // Mouse and focus can overlap, so when one goes the other is asked: a focused link keeps
        // its mark after the mouse leaves, and a hovered one after the focus moves on.
        case QEvent::Leave:
            MarkLink(label, label->hasFocus());
            break;
        case QEvent::FocusOut:
            MarkLink(label, label->underMouse());
            break;
        default:
            break;
        }
    }
    // Events are only watched here; the base returns false, so the label still handles them
    // itself.
    return QObject::eventFilter(watched, event);
}
