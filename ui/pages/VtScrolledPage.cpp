#include "VtScrolledPage.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

QWidget *VtNewScrolledContent(QWidget *APanel, const QString &AName)
{
    auto *outer = new QVBoxLayout(APanel);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroller = new QScrollArea(APanel);
    scroller->setObjectName(AName + QStringLiteral("scroll"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    outer->addWidget(scroller);
    auto *content = new QWidget;
    content->setObjectName(AName);
    scroller->setWidget(content);
    return content;
}
