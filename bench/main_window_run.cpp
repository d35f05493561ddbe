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
    DialogAnswerer answerer(titlePath);
    createWindows();
    QCoreApplication::processEvents();
    if (answerer.boxes.empty())
        return true;
    destroyWindows();
    QDir::setCurrent(startDir);
    return false;
}

void restartRun(const quiz::TestBank &loaded)
{
    Form1->Bank = loaded;
    Form1->Run = {};
    Form1->ProgressBar1->setPosition(0);
    Form1->Gauge1->setProgress(0);
    Form1->Gauge2->setProgress(0);
    Form1->Button5->setEnabled(true);
}

} // namespace bench
