// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ui {

// While one is alive, the process's user registry (HKEY_CURRENT_USER) is an empty volatile key
// of its own, below which nothing lasting can be made: Qt's file dialog reads its history from
// the user's registry as it is made, creating the key on the way, and writes it back as it is
// destroyed, and no option turns either off. The program writes nothing. The stand-in is never
// saved and goes when the guard does. Elsewhere than on Windows it does nothing.
class RegistryStandIn {
public:
#ifdef _WIN32
    RegistryStandIn();
    ~RegistryStandIn();
#else
    RegistryStandIn() = default;
#endif
    RegistryStandIn(const RegistryStandIn &) = delete;
    RegistryStandIn &operator=(const RegistryStandIn &) = delete;

#ifdef _WIN32
private:
    void *standIn_ = nullptr; // HKEY
#endif
};

} // namespace ui
