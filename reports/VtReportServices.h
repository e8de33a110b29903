// What the reports layer registers at start-up.
#pragma once

// Registers the report pages (report centre, income and expense summary)
// and fills the hooks of the entry layer that the reports answer: the
// report-option dialog (SetVtShowReportOptionDlg), the transaction-detail
// dialogs (SetVtShowTranDetail, SetVtShowInexTranDetail) and the detail
// search of the grid pages (SetVtDetailSearchOpener).
void RegisterReportsClasses();
