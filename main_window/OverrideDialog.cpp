/*
 * Implements the override dialog. Every button runs its action through runAction, which turns a
 * thrown wide string into an error box and then calls refresh, so the chosen key, the state text
 * and the enabled buttons follow the latest change. Install and Try first check administrator
 * rights and the window's data. Try installs the data, asks the display driver to take them, then
 * counts down before putting back the saved instance.
 */
#include "main_window/OverrideDialog.h"

#include "main_window/MainWindow.h"
#include "procedures/OverrideProcedure.h"
#include "ui/CountdownQuestion.h"
#include "ui/DpiFunctions.h"
#include "ui/QuestionBox.h"

#include <algorithm>

namespace {

constexpr wchar_t dialogClass[] = L"OskalOverride";
constexpr wchar_t caption[] = L"Override";
// Desktop settings wait as long before they take a change back.
constexpr int keepSeconds = 15;
// The state's lines wrap at about 60 average characters.
constexpr int stateWidth = 420;
// The state label is never shorter than this many font lines, even for short text.
constexpr int stateLines = 6;

const std::wstring needsAdministrator =
    L"Overrides need Oskal started as administrator: close it, then right-click oskal.exe and choose Run as "
    L"administrator. Nothing was changed.";

// Joins lines with single line feeds, with none before the first or after the last; an empty list
// gives an empty string. Empty leading lines get no separator: {"", "a"} gives "a".
std::wstring joined(const std::vector<std::wstring>& lines)
{
    std::wstring text;
    for (const std::wstring& line : lines) {
        text += (text.empty() ? L"" : L"\n") + line;
    }
    return text;
}

void enableIf(UI::Controls::Button& button, bool enabled)
{
    if (enabled) {
        button.enable();
    } else {
        button.disable();
    }
}

} // namespace

// refresh dereferences the main window's key store and selected display, so both must be set
// before construction.
OverrideDialog::OverrideDialog(MainWindow& mainWindow)
    : Dialog(mainWindow, dialogClass, caption)
    , state(*this, L"", DT_WORDBREAK | DT_NOPREFIX)
    , installButton(*this, L"&Install override")
    , removeButton(*this, L"&Remove override")
    , exportButton(*this, L"E&xport INF...")
    , tryButton(*this, L"T&ry...")
    , closeButton(*this, L"Close")
    , main(mainWindow)
{
    adopt(state);
    for (UI::Controls::Button* button : {&installButton, &removeButton, &exportButton, &tryButton}) {
        adopt(*button);
    }
    adoptAnswer(closeButton, IDCANCEL);
    cancelButton = &closeButton;
    installButton.setNotificationHandler(BN_CLICKED, UI::commandHandler(this, &OverrideDialog::onInstall));
    removeButton.setNotificationHandler(BN_CLICKED, UI::commandHandler(this, &OverrideDialog::onRemove));
    exportButton.setNotificationHandler(BN_CLICKED, UI::commandHandler(this, &OverrideDialog::onExport));
    tryButton.setNotificationHandler(BN_CLICKED, UI::commandHandler(this, &OverrideDialog::onTry));
    refresh();
}

std::wstring OverrideDialog::keepQuestion(int seconds)
{
    // For example, 1 gives "in 1 second." and 15 gives "in 15 seconds."; zero takes the plural.
    return L"Keep this EDID?\nWithout an answer, the display goes back to its earlier EDID in "
        + std::to_wstring(seconds) + (seconds == 1 ? L" second." : L" seconds.");
}

UI::Control* OverrideDialog::firstFocus() const
{
    return const_cast<UI::Controls::Button*>(&closeButton);
}

void OverrideDialog::layout()
{
    const int m = theme.margin;
    const int textWidth = UI::scaleForDpi(stateWidth, theme.dpi);
    state.move(m, m);
    state.resize(
        textWidth,
        std::max(font.textHeight(state.text(), textWidth), stateLines * static_cast<int>(font.metrics().tmHeight)));
    const int top = state.bottom() + 2 * m;
    int left = m;
    for (UI::Controls::Button* button : {&installButton, &removeButton, &exportButton, &tryButton}) {
        button->move(left, top);
        button->resize(buttonWidth(*button), theme.buttonHeight);
        left = button->right() + theme.spacing;
    }
    // Close sits at the right edge of the wider of two things: the text, or the action row plus
    // room for one standard button.
    const int right = std::max(state.right(), left + theme.buttonWidth);
    closeButton.move(right - theme.buttonWidth, top);
    closeButton.resize(theme.buttonWidth, theme.buttonHeight);
    setClientSize(right + m, top + theme.buttonHeight + m);
}

void OverrideDialog::refresh()
{
    // The key is chosen anew every time, since an install, a remove or a put-back may change what
    // the store holds.
    target = DeviceKeyOverride::choose(*main.monitorKeys, *main.selectedDisplay->edid);
    state.setText(joined(DeviceKeyOverride::stateLines(target, *main.monitorKeys)));
    state.redraw();
    const bool chosen = target.choice == DeviceKeyOverride::Choice::chosen;
    // Remove and export need an override held in the chosen instance; install and try need the
    // window to hold data.
    const bool held = chosen && !target.instance.overrideBlocks.empty();
    const bool data = chosen && !main.data->bytes.empty();
    enableIf(installButton, data);
    enableIf(tryButton, data);
    enableIf(removeButton, held);
    enableIf(exportButton, held);
}

int OverrideDialog::showMessage(const std::wstring& text, UINT flags)
{
    return MessageBoxW(hwnd, text.c_str(), caption, flags);
}

void OverrideDialog::runAction(const std::function<void()>& steps)
{
    try {
        steps();
    } catch (const wchar_t* failure) {
        showMessage(failure, MB_ICONERROR);
    }
    // Runs after both success and a caught failure. Any other exception type skips it.
    refresh();
}

bool OverrideDialog::rightsHeld()
{
    if (main.hasAdministratorRights()) {
        return true;
    }
    showMessage(needsAdministrator, MB_ICONERROR);
    return false;
}

bool OverrideDialog::dataAccepted()
{
    const OverrideProcedure::Check check = DeviceKeyOverride::check(target, *main.data, false);
    const std::wstring report = OverrideProcedure::report(check, L"The data");
    // An empty report means there was nothing to say, so nothing is asked.
    if (report.empty()) {
        return true;
    }
    if (!OverrideProcedure::forceable(check.verdict)) {
        showMessage(report, MB_ICONERROR);
        return false;
    }
    // Only the first button's answer, 0, installs; index 1, Cancel, is passed as the fifth
    // argument.
    UI::QuestionBox question(*this, caption, report + L"Install the override anyway?", {L"Install anyway", L"Cancel"},
                             1);
    return question.ask() == 0;
}

bool OverrideDialog::madeChange(const DeviceKeyOverride::Result& change)
{
    using Outcome = DeviceKeyOverride::Outcome;
    return change.outcome == Outcome::installed || change.outcome == Outcome::removed
        || change.outcome == Outcome::putBack;
}

bool OverrideDialog::reportChange(const DeviceKeyOverride::Result& change)
{
    using Outcome = DeviceKeyOverride::Outcome;
    // A denial gets the administrator text instead of the store's report, and counts as no change.
    if (change.outcome == Outcome::denied) {
        showMessage(needsAdministrator, MB_ICONERROR);
        return false;
    }
    std::wstring text = DeviceKeyOverride::report(change, target, *main.monitorKeys);
    if (!change.backupPath.empty()) {
        text = DeviceKeyOverride::backupLine(change.backupPath) + L"\n" + text;
    }
    const bool changed = madeChange(change);
    // nothingThere is not a change, yet it is shown as information rather than as an error.
    showMessage(text, changed || change.outcome == Outcome::nothingThere ? MB_ICONINFORMATION : MB_ICONERROR);
    return changed;
}

std::wstring OverrideDialog::driverRefusal()
{
    // A thrown wide string becomes the refusal text itself; a normal return is judged by its
    // status.
    DWORD status = ERROR_SUCCESS;
    try {
        status = main.restartDisplayDriver();
    } catch (const wchar_t* failure) {
        return failure;
    }
    // For example, status 5 gives "Windows could not be asked to restart the display driver (error
    // 5)."
    return status == ERROR_SUCCESS
        ? std::wstring()
        : L"Windows could not be asked to restart the display driver (error " + std::to_wstring(status) + L").";
}

void OverrideDialog::onInstall()
{
    runAction([this] {
        if (rightsHeld() && dataAccepted()) {
            reportChange(DeviceKeyOverride::install(*main.monitorKeys, target, *main.data, main.locatedBackupFolder()));
        }
    });
}

void OverrideDialog::onRemove()
{
    runAction([this] {
        if (rightsHeld()) {
            reportChange(DeviceKeyOverride::remove(*main.monitorKeys, target, main.locatedBackupFolder()));
        }
    });
}

void OverrideDialog::onExport()
{
    runAction([this] {
        std::wstring path;
        // A declined path choice ends the action silently, though refresh still runs.
        if (!main.chooseInfPath(hwnd, path)) {
            return;
        }
        switch (DeviceKeyOverride::exportInf(target, path, DeviceKeyOverride::today())) {
        case DeviceKeyOverride::ExportOutcome::written:
            showMessage(DeviceKeyOverride::exportReport(target, path) + L"\n" + DeviceKeyOverride::exportAdvice(path),
                        MB_ICONINFORMATION);
            break;
        // Having no override to export reuses the nothingThere report, shown as information.
        case DeviceKeyOverride::ExportOutcome::noOverride: {
            DeviceKeyOverride::Result none;
            none.outcome = DeviceKeyOverride::Outcome::nothingThere;
            reportChange(none);
            break;
        }
        case DeviceKeyOverride::ExportOutcome::saveFailed:
            showMessage(path + L": Failed to save file.", MB_ICONERROR);
            break;
        }
    });
}

void OverrideDialog::onTry()
{
    runAction([this] {
        if (!rightsHeld() || !dataAccepted()) {
            return;
        }
        // Saved before install, so a revert can put back what the key held before the try.
        const MonitorKeyStore::Instance earlier = target.instance;
        const DeviceKeyOverride::Result installed =
            DeviceKeyOverride::install(*main.monitorKeys, target, *main.data, main.locatedBackupFolder());
        // Any outcome but installed, including a denial, is reported and ends the try without
        // asking the driver.
        if (installed.outcome != DeviceKeyOverride::Outcome::installed) {
            reportChange(installed);
            return;
        }
        if (const std::wstring refusal = driverRefusal(); !refusal.empty()) {
            UI::QuestionBox question(*this, caption,
                                     refusal
                                         + L" The override takes effect when the monitor is reconnected or Windows "
                                           L"restarts.\nKeep it installed?",
                                     {L"Keep installed", L"Remove"}, 1);
            // Only Keep installed, index 0, keeps the override. The removal does not ask the
            // driver, since the driver never took the tried data.
            if (question.ask() != 0) {
                revert(earlier, false);
            }
            return;
        }
        // keepQuestion goes in as a function of the seconds left, so the text can change as the
        // countdown runs from keepSeconds.
        UI::CountdownQuestion question(*this, caption, keepQuestion, {L"Keep", L"Revert"}, 1, keepSeconds,
                                       main.countdownTick);
        // Any answer but Keep reverts, and here the driver is asked again, since it took the tried
        // data.
        if (question.ask() != 0) {
            revert(earlier, true);
        }
    });
}

void OverrideDialog::revert(const MonitorKeyStore::Instance& earlier, bool driverAsked)
{
    // The key is re-chosen first, because the install changed what the store holds.
    refresh();
    const DeviceKeyOverride::Result putBack =
        DeviceKeyOverride::putBack(*main.monitorKeys, target, earlier, main.locatedBackupFolder());
    // The driver before any box: the screen may stay dark until it takes
    // the EDID put back, and a box nobody can see would wait for ever.
    const std::wstring refusal = driverAsked && madeChange(putBack) ? driverRefusal() : std::wstring();
    reportChange(putBack);
    if (!refusal.empty()) {
        showMessage(refusal + L" The earlier EDID comes back when the monitor is reconnected or Windows restarts.",
                    MB_ICONWARNING);
    }
}
