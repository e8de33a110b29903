// The panel that hosts wizard and entry forms inside a dialog or page.
//
// TCustomAcctDisplay is the page host's panel (TVtFormDisplay) as the
// dialogs use it: list mode (many hosted forms, one shown, switched by
// index) and single-form mode (one form filling the panel). TVtAcctDisplay
// adds the table of forms it may host, keyed by an integer tag, creates a
// form by its registered class name on first request and collects the IDs
// of the records the hosted wizards created.
#pragma once

#include "VtFormDisplay.h"

#include <QStringList>

class TCustomAcctDisplay : public TVtFormDisplay
{
    Q_OBJECT
public:
    explicit TCustomAcctDisplay(QWidget *parent = nullptr);

    // Kept for the forms that set them; a hosted form is always a child
    // widget of the panel and has no native handle of its own to free.
    bool UseResForms() const { return FUseRes; }
    void SetUseResForms(bool value) { FUseRes = value; }
    bool SaveResources() const { return FSaveResources; }
    void SetSaveResources(bool value) { FSaveResources = value; }

    // Writing -1 hides the shown form (after OnChanging) without OnChange.
    void SetActiveFormIndex(int value);
    int ActiveFormIndex() const { return TVtFormDisplay::ActiveFormIndex(); }
    // Raises "TCustomAcctDisplay: Form not instanced!" for null.
    bool Execute(QWidget *aForm);
    QWidget *ExecuteEnh(const TVtFormClass &aForm);

private:
    bool FUseRes = false;
    bool FSaveResources = false;
};

class TVtAcctDisplay : public TCustomAcctDisplay
{
    Q_OBJECT
public:
    explicit TVtAcctDisplay(QWidget *parent = nullptr);

    // Shows the form registered under FormTag in ALLFormList: the hosted form
    // of that exact class when there is one, else a new one of the class
    // (one UseFormList row per creation). When the tag has no row or its
    // class is not registered, tells the user "此功能尚未完成" (the class
    // goes to the log), adds and shows nothing and gives false.
    bool ShowFormEx(int FormTag);

    // The IDs (decimal text) of the records the hosted wizards created, in order.
    QStringList &AddedAccount() { return FAddedAccount; }
    TVtFormList &ALLFormList() { return FALLFormList; }
    TVtFormList &UseFormList() { return FUseFormList; }

private:
    QStringList FAddedAccount;
    TVtFormList FALLFormList;
    TVtFormList FUseFormList;
};
