#pragma once

#include <QString>

#include <exception>
#include <utility>

// The program's name outside its windows, formed once at start-up from the executable's name.
QString applicationTitle();
void setApplicationTitle(const QString &title);

// The one error box: modal for the whole program, the application title as caption, the stop
// icon, one OK button. The message gets the full stop of the error text rule.
void showErrorBox(const QString &message);

// Runs a handler; an exception ends it at the failing step and is shown in the error box, so
// no exception ever reaches Qt's event loop.
template <typename Handler>
void runGuarded(Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception &error) {
        showErrorBox(QString::fromUtf8(error.what()));
    } catch (...) {
        showErrorBox(QStringLiteral("Невідома помилка"));
    }
}

// What every signal of the windows is connected through.
template <typename Handler>
auto guarded(Handler handler)
{
    return [handler = std::move(handler)](auto &&...) { runGuarded(handler); };
}
