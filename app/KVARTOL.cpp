// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop.h"
#include "ui/platformchoice.h"
#include "ui/startup.h"

#include <QApplication>

// The program takes no arguments and reads no settings: it asks for a test and runs it.
int main(int argc, char *argv[])
{
    return ui::runWithToolkit(argc, argv, [](QApplication &application) {
        ui::prepareDesktop(application);
        return ui::runProgram();
    });
}
