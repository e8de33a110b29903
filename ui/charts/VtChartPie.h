// Pies with many slices: VtFinishChart draws slices under 3 % of the whole
// (two or more of them) as one slice "其它", whose tooltip lists them.
#pragma once

#include <QString>

class QPieSlice;

// The name of the slice thin slices are drawn as: "其它".
QString VtPieOtherName();
// A pie slice's tooltip: its name, share and amount, and for "其它" the
// slices it holds, one a line.
QString VtPieSliceTip(const QPieSlice *ASlice);
