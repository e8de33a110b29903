// The reminder dialog "事务提醒": shows the text of an event reminder that
// is due and asks whether it is done.
#pragma once

#include "ModalFrm.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TScheduleItem;

class TExecAlertForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TExecAlertForm(QWidget *parent = nullptr);
    virtual void InitForm(const TScheduleItem &Avalue);

    QLabel *lblalert = nullptr;
    QPlainTextEdit *memoalert = nullptr;
    QPushButton *vclconfirm = nullptr;
    QPushButton *vclcancel = nullptr;
};

// True only when the user answered "知道了，不要再提醒了"; the caller then
// records the occurrence as handled.
bool ShowExecAlertDlg(const TScheduleItem &Avalue);
