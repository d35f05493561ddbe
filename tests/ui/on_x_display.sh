#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A Qt test on a virtual X display of its own, with no window manager, within a time limit.
# Usage: on_x_display.sh TEST [ARGUMENTS...]
source "$(dirname "$0")/../e2e/x_session.sh"

start_display -screen 0 1280x1024x24
limited 90 "$@"
