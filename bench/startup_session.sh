# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the start-up measurements: both programs start from the sample test's folder, as a
# pupil would open it, on X11 with pinned texts and a runtime folder of the run's own, and are
# told apart from the rest of the screen by their dialog's title.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
title="Завантаження теми тесту"
cd "$here/../samples/heohrafiia"
export LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_ACCESSIBILITY=0 QT_QPA_PLATFORM=xcb
XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
