// The About box: the program's version and date, and how to reach the maker.
#pragma once

#include "ModalFrm.h"

class QGroupBox;
class QLabel;

class TAboutForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TAboutForm(QWidget *parent = nullptr);

    // --- components
    QGroupBox *gbxSoftInfo = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblDate = nullptr;
    QGroupBox *gbxContact = nullptr;
    QLabel *lblHomePage = nullptr;
    QLabel *lblInstant = nullptr;
    QLabel *lblEMail = nullptr;
    QLabel *lblCommunity = nullptr;
};

// Shows the About box.
void ExecuteAboutForm();

// The program's version as the build set it ("major.minor.patch").
QString VtBuildVersionText();
// A version text as four numbers joined with "." (missing ones are 0):
// "3.5" gives "3.5.0.0". '' when the text is not one to four numbers of
// 0 to 65535 joined with ".".
QString VtFourPartVersion(const QString &version);
// The date of a file as "YYYY年MM月DD日"; '' when the file does not exist.
QString VtFileDateText(const QString &fileName);

// The maker's addresses, as the build configured them.
QString VtMakerHomePage();
QString VtMakerUpgradePage();
QString VtMakerInstantContact();
QString VtMakerEMail();
