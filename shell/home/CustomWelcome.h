// "定制欢迎界面": the motto under the home page's welcome line and a calendar
// picture, kept in the user's preferences ("WELCOME": "MOTTO",
// "CALENDARIMG") through the program's one preferences object.
#pragma once

#include "ModalFrm.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TCustomWelcomeForm : public TModalForm
{
    Q_OBJECT

public:
    explicit TCustomWelcomeForm(QWidget *parent = nullptr);

    // Shows a picture file in the preview and keeps it as the choice.
    void SetImgFile(const QString &AFile);
    QString ImgFile;

    QLineEdit *vclmotto = nullptr;
    QLabel *vclimgfile = nullptr;
    QPushButton *btnchangeimg = nullptr;

protected:
    void OkClicked() override;

private:
    void ChangeImage();
};

bool ShowCustomWelcomeDlg();
