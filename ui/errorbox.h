// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <new>
#include <utility>

namespace ui {

// What the box says when a handler ran out of memory; what it was doing is not known here.
inline constexpr const char *OutOfMemoryMessage = "Недостатньо пам'яті для цієї дії";

// What a program says when it cannot get the memory to start its toolkit or make its windows.
inline constexpr const char *OutOfMemoryAtStartMessage = "Недостатньо пам'яті, щоб відкрити вікна програми";

// Says so where the toolkit is up (the box, or standard error when not even that can be made)
// and gives the status the program ends with: not a signal, so no core file.
int outOfMemoryAtStart() noexcept;

// Shows message (UTF-8) in the one error box: modal for the whole program, the application's
// name as caption (the title start-up forms from the executable's name), the stop icon, one OK
// button; the message gets the full stop of the error text rule. If not even the box can be
// made (no memory left for it), the message goes to standard error instead, and the program
// goes on either way. Of a message longer than a screen can hold, only what it can is shown.
void reportError(const char *message) noexcept;

// Runs a handler; an exception ends it at the failing step and is shown in the error box, so
// no exception ever reaches Qt's event loop.
template <typename Handler>
void runGuarded(Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::bad_alloc &) {
        reportError(OutOfMemoryMessage);
    } catch (const std::exception &error) {
        reportError(error.what());
    } catch (...) {
        reportError("Невідома помилка");
    }
}

// What every signal of the windows is connected through.
template <typename Handler>
auto guarded(Handler handler)
{
    return [handler = std::move(handler)](auto &&...) { runGuarded(handler); };
}

} // namespace ui
