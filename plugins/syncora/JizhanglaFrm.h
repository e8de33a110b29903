// 记账啦: the user logs in on the service's own login page, shown in the
// form's browser; the form asks no credentials. Once the service shows its
// welcome page, the form downloads the start's calendar year of income and
// expense and the loans table as two pages, with the browser's login cookie
// copied into its HTTP component, and reads both tables into detail records.
//
// The downloaded pages are read as data by the page reader and never shown
// in the browser: a service's page loaded from a local file would run its
// scripts there. Each step still follows the load of the page before it:
// the reader's loads arrive at the same document-complete handler as the
// browser's, with the file's address.
//
// The service's address is the setting "Syncora/JizhanglaServer" (empty by
// default: then no page is opened). The two pages are saved as
// "jizhanglaInex.html" and "jizhanglaDebtRight.html" in a temporary folder
// of the form's own, which goes once they are read.
#pragma once

#include "SyncBaseFrm.h"
#include "VtDetailRows.h"

#include <functional>

class QTimer;
class TVtBrowser;

namespace syncora {

class TJizhanglaForm : public TBaseForm
{
    Q_OBJECT
public:
    static QString ServerSettingKey() { return QStringLiteral("Syncora/JizhanglaServer"); }
    // The waits between the downloads and before the reading, as the
    // service wants them; the event loop runs meanwhile.
    static constexpr int DownPauseMs = 1000;
    static constexpr int ParsePauseMs = 2000;
    static constexpr int TimeoutSeconds = 600;

    explicit TJizhanglaForm(QWidget *parent = nullptr);
    ~TJizhanglaForm() override;

    // The range only: the user logs in on the service's page.
    bool VerifyInput() override;
    // Shows the browser over the form with the service's login page.
    void OpenLoginPage();
    // The end of a top-level load (the browser's or the reader's), by its
    // address.
    void wbDocumentComplete(const QUrl &address);

    // Starts the two downloads; false when the first failed. The second
    // follows after DownPauseMs, the reading after ParsePauseMs.
    bool Down() override;
    bool DownInEx();
    bool DownDebtRight();
    bool Parse() override;
    bool ParseInEx();
    bool ParseDebtRight();
    bool WriteInExXML(const QStringList &ARow);
    bool WriteDebtRightXML(const QStringList &ARow);

    // The saved pages ('' before the downloads and once they are read).
    const QString &InexExcelFile() const { return FInexExcelFile; }
    const QString &DebtRightExcelFile() const { return FDebtRightExcelFile; }
    // Whether a run from the welcome page to the result is under way.
    bool Running() const { return FRunning; }

    QLabel *Label1 = nullptr;
    TVtBrowser *wb = nullptr;

protected:
    void btnloginClick() override;

private:
    // The browser over the form, or the range and status again.
    void ShowBrowser(bool shown);
    void Pause(int ms, std::function<void()> next);
    // The reader's counterpart of a navigation: the file is read as data
    // and its load reported to the handler.
    void LoadDownloaded(const QString &fileName);
    // The run is over (result handed back, failure shown or stopped).
    void EndRun();
    TDetailRange Range() const;
    // Reads a saved page into the document while a run lasts; a failure is
    // shown and ends the run.
    using TParseSaved = bool (*)(const QString &, const TDetailRange &, TDetailXmlWriter &, QString *);
    bool ReadSaved(const QString &fileName, TParseSaved parse);

    QString FInexExcelFile;
    QString FDebtRightExcelFile;
    QTimer *FPause = nullptr;
    std::function<void()> FNext;
    bool FRunning = false;
};

} // namespace syncora
