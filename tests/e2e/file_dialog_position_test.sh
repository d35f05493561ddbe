#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs file_dialog_position (a Qt test that needs X11 itself) on a virtual display of its own.
# Usage: file_dialog_position_test.sh FILE_DIALOG_POSITION
source "$(dirname "$0")/x_session.sh"

start_display -screen 0 1280x1024x24
limited 60 "$1"
