/*
 * Searches a folder of stored EDIDs for groups that match the display's data, lists the groups,
 * and shows how the chosen group's EDID differs from the display's. The constructor posts
 * searchMessage to itself, so the first search starts only after the dialog is showing. search
 * then runs FindProcedure::run with onProgress as its callback. onProgress redraws the count now
 * and then and pumps this dialog's messages, so pressing Cancel sets stopAsked and ends the walk.
 * onChoose turns the selected row into pick and the difference rows, and onChooseFolder runs the
 * search again on a new folder.
 */
#include "main_window/FactoryEdidDialog.h"

#include "procedures/BlockDifference.h"
#include "procedures/FindReport.h"
#include "ui/DpiFunctions.h"

#include <algorithm>
#include <initializer_list>
#include <numeric>
#include <utility>

namespace {

constexpr wchar_t factoryClass[] = L"OskalFactoryEdid";
constexpr wchar_t factoryTitle[] = L"Factory EDID";
constexpr wchar_t sourceName[] = L"the display";
constexpr wchar_t chooseHint[] = L"Choose a group to see how it differs from what the display holds.";
// Posted to itself, so that the first search runs once the dialog shows
// and its count can be seen.
constexpr UINT searchMessage = WM_APP + 1;
// The count shown anew for every so many files: often enough to see it
// move, rarely enough that redrawing costs the walk nothing.
constexpr std::size_t progressStep = 50;

// Widths at 96 dpi: room for a usual entry in each column.
const std::vector<UI::Controls::ListView::Column> groupColumns = {
    {L"Entries", 80}, {L"Name", 120}, {L"Year", 75}, {L"Size", 185}, {L"Preferred mode", 190}, {L"The display", 300}};
const std::vector<UI::Controls::ListView::Column> differenceColumns = {
    {L"Field", 170}, {L"The display", 340}, {L"The factory EDID", 340}};
constexpr int groupRows = 6;
constexpr int differenceRows = 7;

// Adds up the 96-dpi widths: 80+120+75+185+190+300 = 950 for the group columns and 170+340+340 =
// 850 for the difference columns.
int columnsWidth(const std::vector<UI::Controls::ListView::Column>& columns)
{
    return std::accumulate(columns.begin(), columns.end(), 0,
                           [](int sum, const UI::Controls::ListView::Column& column) { return sum + column.width; });
}

void setEnabled(UI::Control& control, bool enabled)
{
    if (enabled) {
        control.enable();
    } else {
        control.disable();
    }
}

}

FactoryEdidDialog::FactoryEdidDialog(UI::Window& ownerWindow, DisplayData held, std::wstring folder,
                                     FolderChooser chooseFolder)
    : Dialog(ownerWindow, factoryClass, factoryTitle)
    , folderLabel(*this, L"", DT_WORDBREAK | DT_NOPREFIX)
    , groupList(*this)
    , differenceLabel(*this, L"", DT_WORDBREAK | DT_NOPREFIX)
    , differenceList(*this)
    , loadButton(*this, L"&Load")
    , folderButton(*this, L"Choose &folder...")
    , stopButton(*this, L"Cancel")
    , closeButton(*this, L"Close")
    , monitor(std::move(held))
    , collection(std::move(folder))
    , choose(std::move(chooseFolder))
{
    // Load and Close are left out here because they are adopted below with their answers.
    for (UI::Control* control : std::initializer_list<UI::Control*>{&folderLabel, &groupList, &differenceLabel,
                                                                    &differenceList, &folderButton, &stopButton}) {
        adopt(*control);
    }
    adoptAnswer(loadButton, loadAnswer);
    adoptAnswer(closeButton, closeAnswer);
    // Close is the cancel button until a walk starts; setWalking switches it to Cancel for the
    // walk's length.
    cancelButton = &closeButton;
    groupList.setColumns(groupColumns);
    differenceList.setColumns(differenceColumns);
    groupList.setNotificationHandler(LVN_ITEMCHANGED, [this] { onChoose(); });
    folderButton.setNotificationHandler(BN_CLICKED, [this] { onChooseFolder(); });
    stopButton.setNotificationHandler(BN_CLICKED, [this] { stopAsked = true; });
    messageHandlers[searchMessage] = [this](WPARAM, LPARAM, UINT) -> LRESULT {
        search();
        return 0;
    };
    stopButton.disable();
    // At this point no group exists, so this leaves the difference label empty and Load disabled.
    onChoose();
    // Posted rather than called, so the search waits until the message loop runs and the dialog
    // can be seen.
    PostMessageW(hwnd, searchMessage, 0, 0);
}

const std::optional<FindProcedure::Pick>& FactoryEdidDialog::picked() const
{
    return pick;
}

std::vector<std::wstring> FactoryEdidDialog::pickedLines() const
{
    // Empty while no group is chosen.
    return pick ? FindReport::pickedLines(*pick, sourceName, true) : std::vector<std::wstring>{};
}

void FactoryEdidDialog::layout()
{
    const int m = theme.margin;
    const int ch = theme.controlHeight;
    // Room for the columns and a vertical scroll bar.
    const int listWidth =
        UI::scaleForDpi(std::max(columnsWidth(groupColumns), columnsWidth(differenceColumns)) + 24, theme.dpi);

    folderLabel.move(m, m);
    // At least one control high, and taller when the folder text wraps over several lines.
    folderLabel.resize(listWidth, std::max(ch, font.textHeight(folderLabel.text(), listWidth)));
    groupList.move(m, folderLabel.bottom() + m);
    // One row more than groupRows is kept for the header: (6 + 1) * ch.
    groupList.resize(listWidth, (groupRows + 1) * ch);
    differenceLabel.move(m, groupList.bottom() + m);
    differenceLabel.resize(listWidth, font.textHeight(differenceLabel.text(), listWidth));
    differenceList.move(m, differenceLabel.bottom() + m);
    differenceList.resize(listWidth, (differenceRows + 1) * ch);

    const int right = m + listWidth;
    placeButtons({&loadButton, &folderButton, &stopButton, &closeButton}, right, differenceList.bottom() + 2 * m);
    setClientSize(right + m, closeButton.bottom() + m);
}

void FactoryEdidDialog::search()
{
    groupList.clear();
    // Reset before the walk so a cancelled or failed search shows none of the previous groups.
    outcome = {};
    stopAsked = false;
    setWalking(true);
    folderLabel.setText(FindReport::progress(collection, {}));
    // Runs to its end before returning; the walk stops early only when onProgress returns false.
    outcome = FindProcedure::run({collection, std::nullopt, monitor},
                                 [this](const CollectionWalk::Tally& tally) { return onProgress(tally); });
    setWalking(false);
    if (outcome.result == FindProcedure::Result::found) {
        folderLabel.setText(L"Collection: " + collection + L"\n" + FindReport::found(outcome));
        for (const EdidGroups::Group& group : outcome.groups) {
            groupList.addRow(FindReport::groupCells(group, sourceName));
        }
    } else if (outcome.result == FindProcedure::Result::cancelled) {
        folderLabel.setText(L"The search of " + collection + L" was cancelled.");
    } else {
        folderLabel.setText(FindReport::failure(outcome, collection, sourceName));
    }
    // Laid out again because the folder label's new text can change its height and move everything
    // below it.
    layout();
    // Clears any pick left from the previous search before a group is selected.
    onChoose();
    if (!outcome.groups.empty()) {
        groupList.select(0);
    }
}

bool FactoryEdidDialog::onProgress(const CollectionWalk::Tally& tally)
{
    // Tallies with layout set are never shown; the others are shown at entries 0, 50, 100 and so
    // on.
    if (!tally.layout && tally.entries % progressStep == 0) {
        folderLabel.setText(FindReport::progress(collection, tally));
        folderLabel.redraw();
        if (progressShown) {
            progressShown(tally);
        }
    }
    // Pumped on every tally, not only on the shown ones, so a Cancel press is seen at the next
    // entry.
    pumpOwnMessages();
    return !stopAsked;
}

void FactoryEdidDialog::pumpOwnMessages()
{
    // Only this dialog's messages: the owner is disabled while it runs, and
    // the other buttons are disabled while the walk runs, so that nothing
    // but Cancel can act in the middle of it. Timers wait for the walk's
    // end too (the system makes their message again at the next period):
    // what they drive must not run on a half-read collection.
    MSG message{};
    while (PeekMessageW(&message, hwnd, 0, 0, PM_REMOVE)) {
        // searchMessage is dropped so that a second search cannot start inside this one.
        if (message.message == searchMessage || message.message == WM_TIMER) {
            continue;
        }
        // Lets the dialog handle its keyboard keys, such as Tab, before anything else is
        // dispatched.
        if (!IsDialogMessageW(hwnd, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

void FactoryEdidDialog::setWalking(bool walking)
{
    for (UI::Control* control : std::initializer_list<UI::Control*>{&groupList, &folderButton, &closeButton}) {
        setEnabled(*control, !walking);
    }
    setEnabled(stopButton, walking);
    cancelButton = walking ? &stopButton : &closeButton;
    if (walking) {
        // Load is only disabled here; after the walk, onChoose enables it again when a group is
        // picked.
        loadButton.disable();
        stopButton.focus();
    } else {
        folderButton.focus();
    }
}

void FactoryEdidDialog::onChoose()
{
    differenceList.clear();
    pick.reset();
    const int row = groupList.selectedRow();
    if (row >= 0) {
        // Rows count from zero and picks count from one, so row 0 asks for group 1.
        pick = FindProcedure::pick(outcome, static_cast<std::size_t>(row) + 1, monitor);
    }
    if (pick) {
        const BlockDifference difference = BlockDifference::between(monitor, pick->data);
        differenceLabel.setText(difference.bytesReport());
        for (const BlockDifference::Line& line : difference.lines) {
            differenceList.addRow({line.name, line.held, line.other});
        }
    } else {
        // The hint is shown only when there are groups to choose from.
        differenceLabel.setText(outcome.groups.empty() ? L"" : chooseHint);
    }
    setEnabled(loadButton, pick.has_value());
}

void FactoryEdidDialog::onChooseFolder()
{
    std::wstring folder;
    // When choose returns false, the folder, the list and the outcome stay as they were.
    if (choose(folder)) {
        collection = folder;
        search();
    }
}
