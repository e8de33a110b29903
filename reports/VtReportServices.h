// What the reports offer the other layers, and the seams of the dialogs
// they open.
#pragma once

#include "VtReportSql.h"

#include <functional>

// The transaction-detail dialog "明细查询与分析" over a complete statement
// (columns TranID, TranType, TranDate, FullName, AcctName, ChineseName,
// Debit, Credit, Payee, Comment); true when a transaction was added,
// changed or deleted there.
bool ShowTranDetail(const TReportSql &ADetailSql);
// Replaces what ShowTranDetail opens (tests record the statement); returns
// the previous opener. With none installed ShowTranDetail opens the dialog.
using TVtTranDetailOpener = std::function<bool(const TReportSql &ADetailSql)>;
TVtTranDetailOpener SetVtTranDetailOpener(TVtTranDetailOpener AOpener);

// Registers the report pages (report centre, income and expense summary).
void RegisterReportsClasses();
