// The theme's side of the wrapping rule (core/VtWordWrap.h): every
// word-wrapped label of plain text ends its lines between words. The style
// holds a label's words together when it polishes the label, and again
// whenever the label's text has changed by the time it paints. A label a user
// can select text in (a path, a message to copy) keeps its text as written.
#pragma once

class QLabel;

// Holds the words of the label's text together, once its text wraps, and
// keeps doing so for every text set later.
void VtKeepLabelWords(QLabel *ALabel);
