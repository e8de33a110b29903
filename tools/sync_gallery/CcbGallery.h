// The pictures of Quilmor's 中国建设银行 form (see CcbGallery.cpp).
#pragma once

#include <QString>

class QAbstractButton;

// Presses the sync centre's bank button; in the dialog it opens the
// 中国建设银行 form and writes sync-ccb-file.png (the file mode, a detail
// file chosen) and, where the browser can run (under xvfb-run),
// sync-ccb-capture.png (the web capture showing a result page of a stand-in
// bank on this machine).
void SaveCcbPictures(QAbstractButton *bankButton, const QString &folder);
