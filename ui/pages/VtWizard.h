// A step-by-step wizard over a tab control with hidden tabs.
//
// The steps are sheet object names in order. Next asks the owner (OnNext)
// and then goes to the step after the current one in the list as the owner's
// handler left it: a handler may rebuild the list while the user moves, so
// the next sheet is looked up only after it returns. Next on the last step
// finishes (OnFinish) instead of moving.
#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

#include <QAbstractButton>
#include <QLabel>
#include "VtTBXTabs.h"

class QDialogButtonBox;
class QPushButton;

// (sender, index of the step being left, its sheet name, may continue)
using TOnPageChanged = std::function<void(QObject *Sender, int Index, const QString &Title, bool &CanContinue)>;

class TVtTBXWizard : public QObject
{
    Q_OBJECT
public:
    explicit TVtTBXWizard(QObject *parent = nullptr);

    void AddPages(const QString &ATitle, const QString &AComment);
    // Empties the steps and their comments (ImageSteps stays).
    void ClearPages();
    // The first sheet of that object name, in sheet order; null when none.
    QWidget *GetPageByName(const QString &value) const;

    void GoNext();
    void GoBack();
    void GoCancel();
    void UpdateWizardButtons();
    // The owner calls it once its sheets and steps exist: the first step
    // becomes the current sheet.
    void Loaded();

    TVtTBXTabControl *Pages() const { return FPages; }
    void SetPages(TVtTBXTabControl *value) { FPages = value; }
    const QStringList &PageSteps() const { return FPageSteps; }
    void SetPageSteps(const QStringList &value) { FPageSteps = value; }
    const QStringList &PageComments() const { return FPageComments; }
    void SetPageComments(const QStringList &value) { FPageComments = value; }
    const QStringList &ImageSteps() const { return FImageSteps; }
    void SetImageSteps(const QStringList &value) { FImageSteps = value; }
    const QList<QIcon> &Images() const { return FImages; }
    void SetImages(const QList<QIcon> &value) { FImages = value; }
    QLabel *SideImage() const { return FSideImage; }
    void SetSideImage(QLabel *value) { FSideImage = value; }
    // The image index the side image shows now; -1 before any.
    int SideImageIndex() const { return FSideImageIndex; }

    QAbstractButton *NextButton() const { return FNextButton; }
    void SetNextButton(QAbstractButton *value);
    QAbstractButton *BackButton() const { return FBackButton; }
    void SetBackButton(QAbstractButton *value);
    QAbstractButton *CancelButton() const { return FCancelButton; }
    void SetCancelButton(QAbstractButton *value);

    // The buttons of a wizard, in the one order every wizard shows them at
    // the right of its bottom bar: 上一步, 下一步 (完成 on the last step,
    // the default button), 取消. ABar's accept and reject buttons, when it
    // has them (a dialog's 确定 and 取消), become 下一步 and 取消; the
    // others are added (btnback, btnnext, btncancel). All three are bound
    // to this wizard.
    struct TButtons
    {
        QPushButton *Back = nullptr;
        QPushButton *Next = nullptr;
        QPushButton *Cancel = nullptr;
    };
    TButtons SetButtonBar(QDialogButtonBox *ABar);

    // The position of the current sheet's name in PageSteps; -1 when absent.
    int ActiveStep() const;
    QString ActiveName() const;

    TOnPageChanged OnNext;
    TOnPageChanged OnBack;
    std::function<void(QObject *Sender)> OnFinish;
    std::function<void(QObject *Sender)> OnCancel;

private:
    void ShowSheet(const QString &name);
    void BindButton(QPointer<QAbstractButton> &slot, QAbstractButton *value, void (TVtTBXWizard::*handler)());

    QPointer<TVtTBXTabControl> FPages;
    QStringList FPageSteps;
    QStringList FPageComments;
    QList<QIcon> FImages;
    QStringList FImageSteps;
    QPointer<QLabel> FSideImage;
    int FSideImageIndex = -1;
    QPointer<QAbstractButton> FNextButton;
    QPointer<QAbstractButton> FBackButton;
    QPointer<QAbstractButton> FCancelButton;
};
