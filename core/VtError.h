// The one exception class of the data model.
//
// Model methods catch whatever fails below them and raise a new EVtError
// through RaiseError (VtUtils.h), adding their unit and procedure lines, so the
// message that reaches the user names every level the failure passed.
#pragma once

#include <QString>
#include <exception>

class EVtError : public std::exception
{
public:
    explicit EVtError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

    const QString &Message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The message of any exception as the program shows it: an EVtError's own
// text, else the UTF-8 text of what().
QString VtExceptionMessage(const std::exception &e);
