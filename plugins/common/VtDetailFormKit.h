// What every child form of a sync dialog does with its result, whatever its
// source: the range it was opened with, a fresh detail document per run
// (NewXML), the document kept as text once it is complete (SaveXML), the
// hand-back to the open sync dialog (ReturnToMain), and the range filter of
// the source's rows by calendar dates.
//
// A form derives from the kit next to its widget base and names these
// members as its own; the steps of the form (login, download, parse) fill
// the document through XMLDoc.
#pragma once

#include "VtDateValue.h"
#include "VtDetailXml.h"

#include <QString>
#include <memory>

class TDetailFormKit
{
public:
    explicit TDetailFormKit(TDetailSourceKind kind);
    virtual ~TDetailFormKit();
    TDetailFormKit(const TDetailFormKit &) = delete;
    TDetailFormKit &operator=(const TDetailFormKit &) = delete;

    // Starts a fresh document of FVendor over the range; every earlier
    // record goes.
    virtual void NewXML();
    // Keeps the document as text in FDetailXML; only now is there a result.
    virtual void SaveXML();
    // Hands FGatherResult, FVendor and FDetailXML to the open sync dialog,
    // which ends it; nothing without one.
    void ReturnToMain();

    // Whether a row dated by the text lies within the range: on or after
    // the start day and on or before the end day, whatever the time of day
    // of either (TDetailRange::Contains: a text that names no day raises,
    // which ends the parse with the form's error).
    bool InDateRange(const QString &dateText) const;
    static bool InDateRange(const QString &dateText, const TDateTime &from, const TDateTime &end);

    // The document of the run; null before the first NewXML.
    TDetailXmlWriter *XMLDoc() const { return FXMLDoc.get(); }

    const QString &Vendor() const { return FVendor; }
    const TDateTime &FromDate() const { return FFromDate; }
    const TDateTime &EndDate() const { return FEndDate; }
    const QString &DetailXML() const { return FDetailXML; }
    bool GatherResult() const { return FGatherResult; }
    const QString &ErrorMsg() const { return FErrorMsg; }

protected:
    // FormCreate's part: the range of the open sync dialog (the dialog's
    // defaults when none is open), the texts emptied, no result yet.
    void InitDetailForm();

    QString FVendor;
    TDateTime FFromDate;
    TDateTime FEndDate;
    QString FDetailXML;
    bool FGatherResult = false;
    QString FErrorMsg;

private:
    TDetailSourceKind FKind;
    std::unique_ptr<TDetailXmlWriter> FXMLDoc;
};
