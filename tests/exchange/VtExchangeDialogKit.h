// What the exchange dialog tests share: a dialog runner that answers the
// file dialogs with a path, and the text of a dialog's last balloon.
#pragma once

#include "ModalFrm.h"

#include <QFileDialog>
#include <functional>

namespace exchangetest {

// Runs every dialog through the script; a file dialog answers with the
// path given, as if the user had chosen it.
class TFileDialogScript
{
public:
    TFileDialogScript(std::function<int(QDialog &)> script, QString file)
        : m_previous(SetVtDialogRunner([script, file](QDialog &d) {
              if (auto *files = qobject_cast<QFileDialog *>(&d)) {
                  files->selectFile(file);
                  return int(QDialog::Accepted);
              }
              return script(d);
          }))
    {
    }
    ~TFileDialogScript() { SetVtDialogRunner(m_previous); }
    TFileDialogScript(const TFileDialogScript &) = delete;
    TFileDialogScript &operator=(const TFileDialogScript &) = delete;

private:
    TVtDialogRunner m_previous;
};

inline QString LastBalloon(TModalForm &form)
{
    TVtHintBalloon *balloon = form.HintBalloon->LastBalloon();
    return balloon ? balloon->Settings().value(QStringLiteral("Text")) : QString();
}

} // namespace exchangetest
