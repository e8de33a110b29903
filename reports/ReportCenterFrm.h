// "报表中心": the index of every report in four panels, each link with its
// report code and a one-line description; a link opens its report page.
#pragma once

#include "CommPageUnit.h"

#include <QList>

class QFrame;
class QLabel;
class QToolButton;

class TReportCenterPage : public TCommPage
{
    Q_OBJECT

public:
    explicit TReportCenterPage(QWidget *parent = nullptr);
    ~TReportCenterPage() override;

    // The page tag a report code opens (trimmed, compared upper-cased);
    // false for a code without a report page.
    static bool ReportPageOfCode(const QString &ACode, TPageTag &APageTag);
    // Opens the report page of the code; an unknown code opens nothing.
    void OpenReportByCode(const QString &ACode);
    // Lines the panels' descriptions up (the reports' column as wide as the
    // widest report); the two columns of panels are laid out by the page.
    void AdjustPanel();

    // --- components
    QFrame *pnlinex = nullptr;
    QFrame *pnlanalyse = nullptr;
    QFrame *pnlinvest = nullptr;
    QFrame *pnlassetdebt = nullptr;
    // The seventeen links in panel order (objectName = the code in lower case).
    QList<QToolButton *> Links;
    QList<QLabel *> Dots;

private:
    QFrame *NewPanel(const QString &AName, const QString &ACaption);
    void LinkClick(QToolButton *ALink);

    QWidget *FColumns = nullptr;
};
