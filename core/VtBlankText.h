// One rule for a blank text, in C++ and in SQL.
#pragma once

#include <QString>

// The white space a grid takes as blank (QString::trimmed: QChar::isSpace,
// the ideographic space U+3000 an input method types among them) as the
// second argument of SQL's trim(): "char(9,10,...,12288)". A statement
// that tells blank texts so agrees with the grid.
QString VtSqlBlankChars();
