// What the reports layer registers at start-up.
#pragma once

// Registers the report pages (report centre, income and expense summary)
// and fills the hooks of the entry layer that the reports answer: the
// report-option dialog (SetVtShowReportOptionDlg).
void RegisterReportsClasses();
