/*
 * Builds the Restore dialog, lists the backups the caller passes in, and for the chosen one loads
 * its file whole and shows how it differs from the block the monitor holds. The constructor adopts
 * the controls, ties the list's item change to onChoose and the check box to fillList, then fills
 * the list once. fillList rebuilds shown as pointers into all and always ends in onChoose. As a
 * result, the label, the difference rows, chosenBlock and the Write and Load buttons follow the
 * selection. The caller reads the answer, chosen() and chosenBlock afterwards.
 */
#include "main_window/RestoreDialog.h"

#include "data/block/PrintableText.h"
#include "procedures/BlockDifference.h"
#include "procedures/LoadProcedure.h"
#include "procedures/RestoreProcedure.h"
#include "ui/DpiFunctions.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <numeric>
#include <utility>

namespace {

constexpr wchar_t restoreClass[] = L"OskalRestore";
constexpr wchar_t restoreTitle[] = L"Restore";
// Shown in the label when backups are listed but none is chosen; hint() picks between this and the
// empty-list text.
constexpr wchar_t chooseHint[] = L"Choose a backup to see how it differs from what the display holds.";

// Widths at 96 dpi: room for a usual entry in each column.
const std::vector<UI::Controls::ListView::Column> backupColumns = {
    {L"Date and time", 170}, {L"Kind", 70}, {L"Size", 75}, {L"Serial", 120}, {L"File", 280}};
// These widths sum to 700 at 96 dpi, against 715 for backupColumns, so layout sizes both lists
// from the backup columns.
const std::vector<UI::Controls::ListView::Column> differenceColumns = {
    {L"Field", 170}, {L"The display", 265}, {L"The backup", 265}};
// Visible rows of each list; layout gives each list one row's height more than this, so the backup
// list is 9 control heights tall.
constexpr int backupRows = 8;
constexpr int differenceRows = 7;

// Sum of a column set's 96-dpi widths, e.g. 170+70+75+120+280 = 715 for the backups.
int columnsWidth(const std::vector<UI::Controls::ListView::Column>& columns)
{
    return std::accumulate(columns.begin(), columns.end(), 0,
                           [](int sum, const UI::Controls::ListView::Column& column) { return sum + column.width; });
}

// One backup row in backupColumns' order; the file column holds the name without its folder,
// marked when the backup came from another product.
std::vector<std::wstring> cells(const BackupFile::Entry& entry)
{
    std::wstring name = std::filesystem::path(entry.path).filename().wstring();
    if (entry.otherProduct) {
        name += L" (another product)";
    }
    return {RestoreProcedure::timeText(entry), RestoreProcedure::kindName(entry.kind),
            std::to_wstring(entry.size) + L" bytes",
            PrintableText::printable(RestoreProcedure::serialText(entry.serial)), name};
}

}

// shown holds pointers into all, which nothing here changes after the move, so those pointers stay
// valid for the dialog's life.
RestoreDialog::RestoreDialog(UI::Window& ownerWindow, std::vector<BackupFile::Entry> entries, Held held,
                             std::wstring folder, std::function<bool(const std::wstring&)> openFolder)
    : Dialog(ownerWindow, restoreClass, restoreTitle)
    , backupList(*this)
    , otherProducts(*this, L"Show backups of &other products")
    , differenceLabel(*this, L"", DT_WORDBREAK | DT_NOPREFIX)
    , differenceList(*this)
    , writeButton(*this, L"&Write to monitor")
    , loadButton(*this, L"&Load")
    , openFolderButton(*this, L"Open &folder")
    , factoryButton(*this, L"Factory &EDID...")
    , closeButton(*this, L"Close")
    , all(std::move(entries))
    , monitor(std::move(held))
    , backupFolder(std::move(folder))
    , open(std::move(openFolder))
{
    // Open folder is adopted as a plain control with its own click handler; the four buttons below
    // are each adopted with an Answer instead.
    for (UI::Control* control : std::initializer_list<UI::Control*>{&backupList, &otherProducts, &differenceLabel,
                                                                    &differenceList, &openFolderButton}) {
        adopt(*control);
    }
    adoptAnswer(writeButton, writeAnswer);
    adoptAnswer(loadButton, loadAnswer);
    adoptAnswer(factoryButton, factoryAnswer);
    adoptAnswer(closeButton, closeAnswer);
    cancelButton = &closeButton;
    backupList.setColumns(backupColumns);
    differenceList.setColumns(differenceColumns);
    // Each item change reruns onChoose, which loads the chosen file again and rebuilds the
    // difference.
    backupList.setNotificationHandler(LVN_ITEMCHANGED, [this] { onChoose(); });
    otherProducts.setNotificationHandler(BN_CLICKED, [this] { fillList(); });
    openFolderButton.setNotificationHandler(BN_CLICKED, [this] { onOpenFolder(); });
    // Filling here, before the dialog shows, means the label holds the hint and Write and Load
    // start disabled.
    fillList();
}

// Rows are added in shown's order, so row i is shown[i]; no selection (-1) or a row past shown
// gives null.
const BackupFile::Entry* RestoreDialog::chosen() const
{
    const int row = backupList.selectedRow();
    return row >= 0 && static_cast<std::size_t>(row) < shown.size() ? shown[static_cast<std::size_t>(row)] : nullptr;
}

// Both lists take one width: the wider column set plus 24 for the scroll bar, scaled for the dpi.
// For example, max(715, 700) + 24 = 739 before scaling. Every other control stacks under the
// lists.
void RestoreDialog::layout()
{
    const int m = theme.margin;
    const int ch = theme.controlHeight;
    // Room for the columns and a vertical scroll bar.
    const int listWidth =
        UI::scaleForDpi(std::max(columnsWidth(backupColumns), columnsWidth(differenceColumns)) + 24, theme.dpi);

    backupList.move(m, m);
    backupList.resize(listWidth, (backupRows + 1) * ch);
    otherProducts.move(m, backupList.bottom() + m);
    otherProducts.resize(theme.checkBoxSize + theme.spacing + font.textWidth(otherProducts.text()) + 2, ch);
    differenceLabel.move(m, otherProducts.bottom() + m);
    // The height comes from the label's current text wrapped at the list width, so a longer report
    // makes the dialog taller at the next layout.
    differenceLabel.resize(listWidth, font.textHeight(differenceLabel.text(), listWidth));
    differenceList.move(m, differenceLabel.bottom() + m);
    differenceList.resize(listWidth, (differenceRows + 1) * ch);

    const int right = m + listWidth;
    // The buttons get the lists' right edge and a top two margins under the difference list.
    placeButtons({&writeButton, &loadButton, &openFolderButton, &factoryButton, &closeButton}, right,
                 differenceList.bottom() + 2 * m);
    // closeButton's bottom is taken as the dialog's lowest point.
    setClientSize(right + m, closeButton.bottom() + m);
}

void RestoreDialog::fillList()
{
    // Rebuilt from all in its order; entries of other products pass only while the box is checked.
    shown.clear();
    for (const BackupFile::Entry& entry : all) {
        if (!entry.otherProduct || otherProducts.isChecked()) {
            shown.push_back(&entry);
        }
    }
    // Clearing the rows drops the selection, so the onChoose below shows the hint and disables
    // Write and Load.
    backupList.clear();
    for (const BackupFile::Entry* entry : shown) {
        backupList.addRow(cells(*entry));
    }
    onChoose();
}

void RestoreDialog::onChoose()
{
    differenceList.clear();
    // Reset first, so that with no choice, or when the load throws, chosenBlock is null rather
    // than the previous backup's block.
    chosenBlock = DisplayDataPtr();
    const BackupFile::Entry* entry = chosen();
    if (entry) {
        chosenBlock = LoadProcedure::loadWhole(entry->path);
        // A DisplayID backup is compared with the held DisplayID, anything else with the held
        // EDID.
        const BlockDifference difference = BlockDifference::between(heldFor(*entry), *chosenBlock);
        differenceLabel.setText(difference.bytesReport());
        for (const BlockDifference::Line& line : difference.lines) {
            differenceList.addRow({line.name, line.held, line.other});
        }
    } else {
        differenceLabel.setText(hint());
    }
    // Write and Load need a chosen backup; Factory and Close are left as they are.
    for (UI::Controls::Button* button : {&writeButton, &loadButton}) {
        if (entry) {
            button->enable();
        } else {
            button->disable();
        }
    }
}

void RestoreDialog::onOpenFolder()
{
    // A false answer from open is raised as a wide string literal.
    if (!open(backupFolder)) {
        throw L"Failed to open the backup folder.";
    }
}

// Example: a DisplayID backup listed for a monitor whose held displayId is null is compared with
// that monitor's EDID.
const DisplayData& RestoreDialog::heldFor(const BackupFile::Entry& entry) const
{
    // Only a monitor with a DisplayID has DisplayID backups listed.
    return entry.kind == BackupFile::Kind::displayId && monitor.displayId ? *monitor.displayId : *monitor.edid;
}

std::wstring RestoreDialog::hint() const
{
    // shown is empty when no entries came in, or when all are of other products and the box is
    // unchecked; then the folder is named.
    return shown.empty() ? L"No backups of this display in " + backupFolder + L"." : chooseHint;
}
