// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/registrystandin.h"

#include <windows.h>

#include <string>

namespace ui {

namespace {

std::wstring standInName()
{
    return L"Software\\KVARTOL-" + std::to_wstring(GetCurrentProcessId());
}

} // namespace

RegistryStandIn::RegistryStandIn()
{
    // Below a volatile key only volatile keys can be made, and Qt makes lasting ones: its
    // reads find nothing and its writes fail.
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, standInName().c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    if (RegOverridePredefKey(HKEY_CURRENT_USER, key) != ERROR_SUCCESS) {
        RegCloseKey(key);
        RegDeleteKeyW(HKEY_CURRENT_USER, standInName().c_str());
        return;
    }
    standIn_ = key;
}

RegistryStandIn::~RegistryStandIn()
{
    if (standIn_ == nullptr)
        return;
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr); // the user's own again
    RegCloseKey(static_cast<HKEY>(standIn_));
    RegDeleteKeyW(HKEY_CURRENT_USER, standInName().c_str());
}

} // namespace ui
