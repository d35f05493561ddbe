#include "ui/desktop.h"
#include "ui/errorbox.h"
#include "ui/platformchoice.h"
#include "ui/sessionbus.h"
#include "ui/startmemory.h"
#include "ui/startup.h"

#include <QApplication>

#include <memory>
#include <new>

// The program takes no arguments and reads no settings: it asks for a test and runs it.
int main(int argc, char *argv[])
{
    std::unique_ptr<QApplication> application; // outlives a failed start, for the box
    try {
        keepOffAbsentSessionBus();
        if (!addressSpaceLeft(StartNeed))
            return outOfMemoryAtStart();
        application = startToolkit(argc, argv);
        if (!application)
            return 1; // no display; the reason is on standard error
        prepareDesktop(*application);
        return runProgram();
    } catch (const std::bad_alloc &) {
        return outOfMemoryAtStart();
    }
}
