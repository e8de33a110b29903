// The fixture's figures read in any book that holds its accounts and
// objects: the fixture itself, or a book it was carried into.
#pragma once

#include "VtFixtureBook.h"

namespace vttest {

// A figure of the table at the end of that day: accounts by name, objects by
// code or name.
Money FixtureFigureIn(TGlobalObject &g, const TFixtureFigure &f, const TDateTime &date);

} // namespace vttest
