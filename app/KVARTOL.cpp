#include "ui/desktop.h"
#include "ui/platformchoice.h"
#include "ui/sessionbus.h"
#include "ui/startup.h"

#include <QApplication>

// The program takes no arguments and reads no settings: it asks for a test and runs it.
int main(int argc, char *argv[])
{
    keepOffAbsentSessionBus();
    const auto application = startToolkit(argc, argv);
    if (!application)
        return 1; // no display; the reason is on standard error
    prepareDesktop(*application);
    return runProgram();
}
