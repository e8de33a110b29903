#include "VtAcctDisplay.h"

#include "VtCommandGate.h"

#include "VtError.h"

TCustomAcctDisplay::TCustomAcctDisplay(QWidget *parent) : TVtFormDisplay(parent)
{
}

void TCustomAcctDisplay::SetActiveFormIndex(int value)
{
    if (value != -1 || ActiveFormIndex() == -1) {
        TVtFormDisplay::SetActiveFormIndex(value);
        return;
    }
    // Showing nothing: the shown form is hidden, and no OnChange follows.
    bool cancel = false;
    if (OnChanging)
        OnChanging(this, nullptr, cancel);
    if (!cancel)
        HideForm(ActiveForm());
}

bool TCustomAcctDisplay::Execute(QWidget *aForm)
{
    if (!aForm)
        throw EVtError(QStringLiteral("TCustomAcctDisplay: Form not instanced!"));
    return TVtFormDisplay::Execute(aForm);
}

QWidget *TCustomAcctDisplay::ExecuteEnh(const TVtFormClass &aForm)
{
    if (!aForm)
        return nullptr;
    QWidget *form = aForm(this);
    return Execute(form) ? form : nullptr;
}

TVtAcctDisplay::TVtAcctDisplay(QWidget *parent) : TCustomAcctDisplay(parent)
{
}

bool TVtAcctDisplay::ShowFormEx(int FormTag)
{
    QString funcName, dllName, title, comment;
    FALLFormList.FindForm(FormTag, funcName, dllName, title, comment);
    for (int i = 0; i < FormCount(); ++i) {
        QWidget *form = Forms(i);
        if (form && QString::fromLatin1(form->metaObject()->className()) == funcName) {
            SetActiveFormIndex(i);
            return true;
        }
    }
    // The class is looked up before the row is recorded, so a type whose
    // class is missing leaves the panel and its rows as they were.
    const TVtFormClass formClass = VtFormClasses().FindClass(funcName);
    if (!formClass) {
        VtShowNotReady(VtClassNotFoundText(funcName));
        return false;
    }
    FUseFormList.AddForm(FormTag, funcName, dllName, title, comment);
    AddFormClass(formClass, true);
    return true;
}
