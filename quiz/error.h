// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace quiz {

// A failure the pupil or teacher is told about. The message is UTF-8 and is shown as it stands
// (test-file bytes quoted in it are already converted from Windows-1251).
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The error box's text: a full stop is added when the last character's code is above '.'.
std::string withFullStop(std::string message);

} // namespace quiz
