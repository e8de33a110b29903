/*
 * Carries one gather run from range to result: InitDetailForm fixes the dates, NewXML builds a
 * writer over them, SaveXML turns the writer into text and sets the result flag, and ReturnToMain
 * passes flag, vendor and text on. FVendor must be set before NewXML, because the writer takes its
 * vendor there.
 */
#include "VtDetailFormKit.h"

#include "VtDetailRows.h"
#include "VtSyncMainForm.h"
#include "VtUtils.h"

TDetailFormKit::TDetailFormKit(TDetailSourceKind kind) : FKind(kind) {}

TDetailFormKit::~TDetailFormKit() = default;

void TDetailFormKit::InitDetailForm()
{
    if (const TMainForm *dialog = VtSyncDialog()) {
        FFromDate = dialog->FromDate();
        FEndDate = dialog->EndDate();
    } else {
        FFromDate = TDateTime::Now().AddMonths(-1);
        FEndDate = TDateTime::Now().AddDays(1);
    }
    FDetailXML.clear();
    FErrorMsg.clear();
    FGatherResult = false;
}

void TDetailFormKit::NewXML()
{
    FXMLDoc = std::make_unique<TDetailXmlWriter>(FKind, FVendor, FFromDate, FEndDate);
}

void TDetailFormKit::SaveXML()
{
    // A save with no NewXML before it still gives a document, with an empty TranList.
    if (!FXMLDoc)
        NewXML();
    FDetailXML = FXMLDoc->ToText();
    FGatherResult = true;
}

void TDetailFormKit::ReturnToMain()
{
    if (TMainForm *dialog = VtSyncDialog())
        dialog->ChildFormReturn(FGatherResult, FVendor, FDetailXML);
}

bool TDetailFormKit::InDateRange(const QString &dateText) const
{
    return InDateRange(dateText, FFromDate, FEndDate);
}

bool TDetailFormKit::InDateRange(const QString &dateText, const TDateTime &from, const TDateTime &end)
{
    return TDetailRange{from, end}.Contains(dateText);
}
