// Part (d) of bench_ledger: the cost of lots (see bench_lots.cpp).
#pragma once

#include <QString>

// Runs the lot part on books made from the template in folder; prints its
// table. False when the costs disagree with the in-memory pass or the lot
// invariant fails.
bool RunLotsPart(const QString &templatePath, const QString &folder, int count, quint64 seed);
