/*
 * Moves a tab control through an ordered list of sheet names and keeps the buttons and side image
 * in step. The position is not stored: it is worked out from the current sheet's object name, so a
 * sheet changed from outside is picked up too. Next and Back ask the owner's handler, show the
 * neighbouring sheet and refresh the buttons. The owner sets the pages and steps, then calls
 * Loaded. Sheets, buttons and image label are not owned, and the code copes with their being gone.
 */
#include "VtWizard.h"

#include "VtTBXTabs.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

TVtTBXWizard::TVtTBXWizard(QObject *parent) : QObject(parent)
{
}

void TVtTBXWizard::AddPages(const QString &ATitle, const QString &AComment)
{
    // ATitle must be the sheet's object name, since it is what the lookups compare. Names and
    // comments are parallel lists, matched by index.
    FPageSteps << ATitle;
    FPageComments << AComment;
}

void TVtTBXWizard::ClearPages()
{
    FPageSteps.clear();
    FPageComments.clear();
}

QWidget *TVtTBXWizard::GetPageByName(const QString &value) const
{
    if (!FPages)
        return nullptr;
    for (int i = 0; i < FPages->count(); ++i) {
        if (FPages->widget(i)->objectName() == value)
            return FPages->widget(i);
    }
    return nullptr;
}

QString TVtTBXWizard::ActiveName() const
{
    if (!FPages || !FPages->currentWidget())
        return QString();
    return FPages->currentWidget()->objectName();
}

int TVtTBXWizard::ActiveStep() const
{
    if (!FPages || !FPages->currentWidget())
        return -1;
    // Finds the first match, so a name listed twice would pin the position to its earlier place
    // and Next could not get past the second one.
    return int(FPageSteps.indexOf(ActiveName()));
}

void TVtTBXWizard::ShowSheet(const QString &name)
{
    // An unknown name leaves the current sheet in place.
    if (QWidget *sheet = GetPageByName(name))
        FPages->setCurrentWidget(sheet);
}

void TVtTBXWizard::GoNext()
{
    const int i = ActiveStep();
    // With three steps, index 2 gives 3 and finishes without asking OnNext. A sheet outside the
    // list has index -1, which gives 0, so Next leads to the first step.
    if (i + 1 != FPageSteps.size()) {
        bool canContinue = true;
        if (OnNext)
            OnNext(this, i, ActiveName(), canContinue);
        // The handler may have rebuilt the steps: read the next one only now.
        if (canContinue && i + 1 >= 0 && i + 1 < FPageSteps.size())
            ShowSheet(FPageSteps.at(i + 1));
    } else if (OnFinish) {
        OnFinish(this);
    }
    // Refreshed even after a refusal, because the handler may have changed the steps and with them
    // which one is last.
    UpdateWizardButtons();
}

void TVtTBXWizard::GoBack()
{
    const int i = ActiveStep();
    if (i > 0) {
        bool canContinue = true;
        if (OnBack)
            OnBack(this, i, ActiveName(), canContinue);
        // The handler may have shortened the list: leaving index 3 with two steps left tests 2 <
        // 2, and the sheet stays.
        if (canContinue && i - 1 < FPageSteps.size())
            ShowSheet(FPageSteps.at(i - 1));
    }
    UpdateWizardButtons();
}

void TVtTBXWizard::GoCancel()
{
    if (OnCancel)
        OnCancel(this);
}

void TVtTBXWizard::UpdateWizardButtons()
{
    if (FCancelButton)
        FCancelButton->setText(QStringLiteral("取消"));
    const bool active = FPages && FPages->currentWidget();
    if (FBackButton && active) {
        FBackButton->setEnabled(ActiveStep() > 0);
        FBackButton->setText(QStringLiteral("上一步"));
    }
    if (FNextButton && active) {
        // Without the empty check, no steps and index -1 would compare -1 with -1 and show the
        // finish caption.
        const bool last = !FPageSteps.isEmpty() && ActiveStep() == FPageSteps.size() - 1;
        FNextButton->setText(last ? QStringLiteral("完成") : QStringLiteral("下一步"));
    }
    if (FSideImage && !FImages.isEmpty() && active) {
        // A sheet without an image step, or one whose position lies beyond the images, shows the
        // first image.
        int index = int(FImageSteps.indexOf(ActiveName()));
        if (index < 0 || index >= FImages.size())
            index = 0;
        FSideImageIndex = index;
        // A label not yet laid out can have an empty size, which would give an empty pixmap.
        const QSize size = FSideImage->size().isEmpty() ? QSize(64, 64) : FSideImage->size();
        FSideImage->setPixmap(FImages.at(index).pixmap(size, FSideImage->devicePixelRatioF()));
    }
}

void TVtTBXWizard::Loaded()
{
    if (!FPageSteps.isEmpty())
        ShowSheet(FPageSteps.first());
    UpdateWizardButtons();
}

void TVtTBXWizard::BindButton(QPointer<QAbstractButton> &slot, QAbstractButton *value,
                              void (TVtTBXWizard::*handler)())
{
    // Otherwise a replaced button would go on driving the wizard.
    if (slot)
        disconnect(slot, &QAbstractButton::clicked, this, nullptr);
    slot = value;
    if (value) {
        // The button's own click handlers give way to the wizard's.
        disconnect(value, &QAbstractButton::clicked, nullptr, nullptr);
        connect(value, &QAbstractButton::clicked, this, handler);
    }
    // Gives the newly bound button its caption and state at once.
    UpdateWizardButtons();
}

void TVtTBXWizard::SetNextButton(QAbstractButton *value)
{
    BindButton(FNextButton, value, &TVtTBXWizard::GoNext);
}

void TVtTBXWizard::SetBackButton(QAbstractButton *value)
{
    BindButton(FBackButton, value, &TVtTBXWizard::GoBack);
}

void TVtTBXWizard::SetCancelButton(QAbstractButton *value)
{
    BindButton(FCancelButton, value, &TVtTBXWizard::GoCancel);
}

TVtTBXWizard::TButtons TVtTBXWizard::SetButtonBar(QDialogButtonBox *ABar)
{
    TButtons buttons;
    auto take = [ABar](QDialogButtonBox::ButtonRole ARole, const char *AName, const QString &AText) {
        // Reuses the first push button of the role, which keeps its object name; AName goes to an
        // added one.
        for (QAbstractButton *b : ABar->buttons())
            if (ABar->buttonRole(b) == ARole)
                if (auto *push = qobject_cast<QPushButton *>(b))
                    return push;
        QPushButton *push = ABar->addButton(AText, ARole);
        push->setObjectName(QString::fromLatin1(AName));
        return push;
    };
    buttons.Next = take(QDialogButtonBox::AcceptRole, "btnnext", QStringLiteral("下一步"));
    buttons.Cancel = take(QDialogButtonBox::RejectRole, "btncancel", QStringLiteral("取消"));
    // The role the theme's button order puts just before the accept button.
    buttons.Back = ABar->addButton(QStringLiteral("上一步"), QDialogButtonBox::YesRole);
    buttons.Back->setObjectName(QStringLiteral("btnback"));
    buttons.Next->setDefault(true);
    buttons.Next->setAutoDefault(true);
    buttons.Back->setAutoDefault(false);
    buttons.Cancel->setAutoDefault(false);
    // Binding also cuts the button box's own click connections, so its accepted and rejected
    // signals no longer come from these buttons. Closing the dialog is up to OnFinish and
    // OnCancel.
    SetNextButton(buttons.Next);
    SetBackButton(buttons.Back);
    SetCancelButton(buttons.Cancel);
    return buttons;
}
