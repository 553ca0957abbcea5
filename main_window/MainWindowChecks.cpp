/*
 * Runs each repair step the data need, in list order, as a Yes/No question with the caller's
 * caption; a declined step marked endsWhenDeclined stops the remaining questions.
 */
#include "main_window/MainWindow.h"

void MainWindow::checkEdid(const std::wstring& caption)
{
    offerRepairs(RepairStep::edidSteps(), caption);
}

void MainWindow::checkDisplayId(const std::wstring& caption)
{
    offerRepairs(RepairStep::displayIdSteps(), caption);
}

void MainWindow::offerRepairs(const std::vector<RepairStep>& steps, const std::wstring& caption)
{
    for (const RepairStep& step : steps) {
        if (!step.needed(*data)) {
            continue;
        }
        if (ask(step.question(), caption)) {
            step.apply(*data);
            // Each accepted repair becomes the data as read or loaded, leaving nothing to undo and
            // no title mark.
            startHistory();
        } else if (step.endsWhenDeclined) {
            return;
        }
    }
}
