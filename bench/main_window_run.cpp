// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/main_window_run.h"

#include "ui/Unit1.h"
#include "ui/startup.h"
#include "ui/widgets/gauge.h"
#include "ui/widgets/progressbar.h"

#include "tests/support/dialog_answerer.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>

namespace bench {

bool openWindowsOn(const QString &titlePath, const QString &startDir)
{
    // Made before createWindows because the open dialog runs inside that call and the answerer has
    // to be watching by then.
    DialogAnswerer answerer(titlePath);
    ui::createWindows();
    QCoreApplication::processEvents();
    // A message box during the load counts as failure, so the half-made windows go and the caller
    // need not clean up.
    if (answerer.boxes.empty())
        return true;
    ui::destroyWindows();
    QDir::setCurrent(startDir);
    return false;
}

void restartRun(const quiz::TestBank &loaded)
{
    // Copies the bank, so the caller's one stays intact for the next restart.
    ui::Form1->Bank = loaded;
    ui::Form1->Run = {};
    ui::Form1->ProgressBar1->setPosition(0);
    ui::Form1->Gauge1->setProgress(0);
    ui::Form1->Gauge2->setProgress(0);
    ui::Form1->Button5->setEnabled(true);
}

} // namespace bench
