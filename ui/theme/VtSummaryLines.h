// A summary (TVtSummary) as a list of what will be done, one "标签：值" a
// line: a wizard's summary page.
#pragma once

#include "VtSummary.h"

QString VtSummaryLines(const TVtSummary &ASummary);
