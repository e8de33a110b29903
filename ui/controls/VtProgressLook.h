// The one look of progress in the program, as the grids' progress cells
// draw it (VtGridProgress.h): the done part flat in the theme's progress
// colour (its overrun colour past the limit) over the track colour, no
// frame, the figure on top as "NN%".
#pragma once

class TALProgressBar;

void VtSetProgressLook(TALProgressBar *ABar);
