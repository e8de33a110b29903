// What a plug-in's capture asks of its browser: navigation and the script
// helpers, each answering through a callback once the page has run it. The
// browser wrapper (TVtBrowser) is the real one; a capture's tests drive a
// stand-in, so the steps of a capture are checked without a browser.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class TVtBrowserPort
{
public:
    using TTableRows = std::optional<QList<QStringList>>;

    virtual ~TVtBrowserPort() = default;

    // Only http and https addresses are shown; false for any other.
    virtual bool Navigate(const QUrl &address) = 0;
    // The body's innerText.
    virtual void ReadBodyText(std::function<void(const QString &)> done) = 0;
    // The innerText of each cell, trimmed, row by row, of the element with
    // the id (the first "table" when the id is empty); empty when there is
    // no such table.
    virtual void ReadTable(const QString &id, std::function<void(const TTableRows &)> done) = 0;
    // Sets the value of the element with the id; false when there is none.
    virtual void SetElementValue(const QString &id, const QString &value, std::function<void(bool)> done) = 0;
    // Submits the form with the id; false when there is none.
    virtual void SubmitForm(const QString &id, std::function<void(bool)> done) = 0;
    // Clicks the first "A" whose title contains the text; false when none.
    virtual void ClickAnchorByTitle(const QString &text, std::function<void(bool)> done) = 0;
};
