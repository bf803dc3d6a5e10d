#pragma once

#include <QString>
#include <stdexcept>

// The one exception type of the program: a failure the user must see, with
// its Italian message. Event handlers and command boundaries catch it and
// show the message; nothing lets it cross the Qt event loop.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A long task stopped at the user's request (a close, Esc, "Annulla"): it
// ends as a failure that has nothing to tell, so its message is empty.
class Stopped : public AppError {
public:
    Stopped() : AppError(QString()) {}
};
