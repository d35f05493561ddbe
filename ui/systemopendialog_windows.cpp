// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/systemopendialog.h"

#include "ui/registrystandin.h"

#include "quiz/error.h"
#include "quiz/filebytes.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QWidget>

#include <string>

#include <windows.h>
#include <cderr.h>
#include <commdlg.h>
#include <dlgs.h>

namespace ui {

namespace {

// The longest path Windows takes.
constexpr DWORD nameCapacity = 32768;

// Wine's dialog copies the name into a buffer of MAX_PATH characters and crashes the program on
// a longer one. Such a name is taken here when OK is pressed, before the dialog sees it, and
// the dialog is cancelled. One dialog at a time, on the thread of the windows.
struct LongName {
    WNDPROC dialogProcedure = nullptr;
    std::wstring name;
    bool taken = false;
};
LongName *longName = nullptr;

std::wstring textOf(HWND control)
{
    const int length = ::GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(control, text.data(), length + 1)));
    return text;
}

// The typed name as the dialog would take it: below the folder it shows unless it is a full path.
std::wstring fullName(HWND dialog, const std::wstring &typed)
{
    const bool absolute = (typed.size() > 1 && typed[1] == L':') || typed.starts_with(L"\\");
    if (absolute)
        return typed;
    std::wstring folder(nameCapacity, L'\0');
    const auto length =
        ::SendMessageW(dialog, CDM_GETFOLDERPATH, nameCapacity, reinterpret_cast<LPARAM>(folder.data()));
    if (length <= 1)
        return typed;
    folder.resize(static_cast<std::size_t>(length) - 1);
    if (!folder.ends_with(L"\\"))
        folder += L'\\';
    return folder + typed;
}

LRESULT CALLBACK guardedDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        HWND nameBox = ::GetDlgItem(dialog, cmb13);
        if (!nameBox)
            nameBox = ::GetDlgItem(dialog, edt1);
        const std::wstring name = nameBox ? fullName(dialog, textOf(nameBox)) : std::wstring();
        if (name.size() >= MAX_PATH) {
            longName->name = name;
            longName->taken = true;
            ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            return 0;
        }
    }
    return ::CallWindowProcW(longName->dialogProcedure, dialog, message, wParam, lParam);
}

// The explorer-style dialog's hook lives in a child of the dialog, made before it shows.
UINT_PTR CALLBACK hook(HWND child, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG) {
        const HWND dialog = ::GetParent(child);
        longName->dialogProcedure = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&guardedDialog)));
    }
    return 0;
}

std::wstring wide(const QString &text)
{
    return text.toStdWString();
}

// "Description (*.ext)" becomes the pair of strings the dialog takes, ended by an empty one.
std::wstring filterOf(const QFileDialog &design)
{
    std::wstring filter;
    for (const QString &entry : design.nameFilters()) {
        const qsizetype open = entry.lastIndexOf(u'(');
        const QString patterns = open >= 0 ? entry.mid(open + 1).chopped(1).replace(u' ', u';') : entry;
        filter += wide(entry) + L'\0' + wide(patterns) + L'\0';
    }
    return filter + L'\0';
}

} // namespace

std::optional<QString> chooseInSystemDialog(const QFileDialog &design)
{
    if (QGuiApplication::platformName() != QLatin1String("windows") ||
        QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs))
        return std::nullopt;

    std::wstring name(nameCapacity, L'\0');
    const std::wstring filter = filterOf(design);
    const std::wstring title = wide(design.windowTitle());
    const std::wstring folder = wide(QDir::toNativeSeparators(design.directory().absolutePath()));
    const std::wstring extension = wide(design.defaultSuffix());
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    const QWidget *owner = design.parentWidget() ? design.parentWidget()->window() : nullptr;
    // The owner is still hidden while the test loads; the dialog stands on its own then.
    dialog.hwndOwner = owner && owner->isVisible() ? reinterpret_cast<HWND>(owner->winId()) : nullptr;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = nameCapacity;
    dialog.lpstrInitialDir = folder.c_str();
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    // No check that the file or its folder exists: a typed name is the pupil's to answer for.
    // The folder chosen stays the current one.
    dialog.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_NOVALIDATE | OFN_ENABLEHOOK;
    dialog.lpfnHook = &hook;

    LongName guard;
    longName = &guard;
    BOOL chosen = FALSE;
    DWORD failure = 0;
    {
        // The dialog keeps its recent folders in the user's registry; the program writes nothing.
        [[maybe_unused]] const RegistryStandIn keepHistoryOut;
        chosen = ::GetOpenFileNameW(&dialog);
        failure = chosen ? 0 : ::CommDlgExtendedError();
    }
    longName = nullptr;
    if (guard.taken)
        return QString::fromStdWString(guard.name);
    if (failure == FNERR_BUFFERTOOSMALL)
        throw quiz::Error(quiz::ioErrorMessage(ERROR_FILENAME_EXCED_RANGE));
    if (!chosen)
        return QString();
    return QString::fromWCharArray(name.c_str());
}

} // namespace ui
