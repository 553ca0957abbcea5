#pragma once

#include "data/block/DisplayDataPtr.h"
#include "data/block/RepairStep.h"
#include "data/edits/EditHistory.h"
#include "data/files/BackupFile.h"
#include "display/DisplayImpl.h"
#include "display/DisplayList.h"
#include "display/DisplayPtr.h"
#include "display/MonitorKeyStore.h"
#include "main_window/DetailsWindow.h"
#include "procedures/BlockTarget.h"
#include "procedures/WriteProcedure.h"
#include "ui/Dialog.h"
#include "ui/Window.h"
#include "ui/controls/Button.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Label.h"
#include "ui/controls/TextBox.h"
#include "winsupport/AdministratorRights.h"
#include "winsupport/CollectionFolderSetting.h"
#include "winsupport/DisplayAdapterRestart.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The program's one window: a display selector, a hexadecimal data view and
// the command buttons, laid out from the theme's metrics and measured text
// so that it scales with the DPI and fits its captions exactly. The window
// cannot be resized by the user. Its operations are spread over one source
// file for construction and layout, one for the view and one per command
// group.
class MainWindow : public UI::Window {
public:
    // Copies the list, builds and lays out the controls, selects the first
    // display and shows itself centred on the work area. Raises what the
    // toolkit raises ("CreateWindowExW failed." and the like).
    explicit MainWindow(const DisplayList& list);

    // Sizes and places every control; resizeWindow also fits the window
    // around them, keeping its top-left corner.
    bool layout(bool resizeWindow);
    // Hands the theme the system asks for to the window and every control.
    bool applyTheme();
    // The starting state: every display listed, "No data", the data
    // buttons disabled, the first display selected.
    bool initializeView();
    // Rebuilds the selector's lines from the list, keeping the selection.
    bool fillDisplaySelector();
    // What every view does when data change: the data view shows them as
    // a hexadecimal dump, 16 bytes a line ("No data" when they hold no
    // byte), the data buttons are usable only when there are data, an
    // open Details window shows their report, and the title is marked
    // "* " while they differ from the data as read or loaded.
    bool showData();
    // Makes edited the window's data as one step of the edit history: Ctrl+Z
    // gives back the data it replaced. Shows them as showData() does.
    void applyEdit(const DisplayDataPtr& edited);

    // Offer, one question at a time, the repairs that data needs, and make
    // those the user agrees to; every question carries the caller's caption.
    // checkEdid needs data that are an EDID, checkDisplayId data that are a
    // DisplayID. They belong to a read or a load: the repaired data are the
    // data as read or loaded, where the edit history starts again.
    void checkEdid(const std::wstring& caption);
    void checkDisplayId(const std::wstring& caption);

    // Makes data a copy of loaded if the user agrees where it is doubtful
    // (neither EDID nor DisplayID, or another product's), reports a cut,
    // and offers the repairs it needs; every box carries the caption.
    void acceptLoadedData(const DisplayDataPtr& loaded, const std::wstring& caption);

    // The monitors' device keys that Override... works on; the button is
    // usable only once they are given.
    void setMonitorKeys(std::shared_ptr<MonitorKeyStore> keys);
    // The backup folder, located on first use; raises when the system names none.
    const std::wstring& locatedBackupFolder();
    // The path of an INF to export, from a save dialog owned by dialogOwner;
    // false when the user cancelled. Raises when a call on the dialog fails.
    bool chooseInfPath(HWND dialogOwner, std::wstring& path);
    // A collection's folder from a folder dialog owned by dialogOwner, kept
    // in collectionFolder; false when the user cancelled. Raises when a call
    // on the dialog fails or the folder cannot be kept.
    bool chooseCollectionFolder(HWND dialogOwner, std::wstring& folder);

    // Declaration order is construction order: it is the creation order of
    // the native controls and so their Tab order.
    UI::Controls::Label displayLabel;
    UI::Controls::ComboBox displaySelector;
    UI::Controls::GroupBox dataGroup;
    UI::Controls::Button readEdidButton;
    UI::Controls::Button readDisplayIdButton;
    UI::Controls::Button saveFileButton;
    UI::Controls::TextBox dataView;
    UI::Controls::Button loadFileButton;
    UI::Controls::Button writeEdidButton;
    UI::Controls::Button writeDisplayIdButton;
    // The commands on the data as a whole, in a row of their own.
    UI::Controls::Button detailsButton;
    UI::Controls::Button editButton;
    UI::Controls::Button restoreButton;
    UI::Controls::Button overrideButton;
    UI::Controls::Button closeButton;
    // The window's own copy of the shell's list; never empty.
    std::unique_ptr<DisplayList> displays;
    // As the selector reports it; -1 for none.
    std::int32_t selectedIndex = -1;
    // A clone of the selected display, which the commands work on.
    DisplayPtr selectedDisplay;
    // Never empty.
    DisplayDataPtr data;
    // Where a write saves the monitor's block before changing it: the
    // user's backup folder, or one a test chooses. Empty when the system
    // names none; nothing is written then. Located by the first write, not
    // with the window: the shell library that names it costs start-up time.
    std::optional<std::wstring> backupFolder;
    // Makes the file commands' dialogs as CoCreateInstance does (class,
    // interface, where to put it); the shell's own unless a test hands in
    // its own.
    using FileDialogFactory = std::function<HRESULT(const CLSID& classId, const IID& interfaceId, void** dialog)>;
    FileDialogFactory createFileDialog = createShellDialog;
    // Opens a folder in Explorer; false when the shell could not. The
    // shell's own unless a test hands in its own.
    std::function<bool(const std::wstring& folder)> openFolder = openInExplorer;
    // Where the factory EDID lookup keeps the collection's folder: the
    // user's own key unless a test names another.
    CollectionFolderSetting collectionFolder;
    // Runs with each of the window's own dialogs just before it is shown,
    // so that a test can play the user's part in it.
    std::function<void(UI::Dialog& dialog)> dialogShowing;
    // Made by the first Details command, not with the window, so that
    // start-up does not pay for it.
    std::unique_ptr<DetailsWindow> details;
    // Null until setMonitorKeys.
    std::shared_ptr<MonitorKeyStore> monitorKeys;
    // Whether changes to the device keys can be made, and the property
    // change that has the display driver read them again (the system's code
    // of a failure): the system's own unless a test hands in its own, as
    // Wine answers neither as Windows does.
    std::function<bool()> hasAdministratorRights = AdministratorRights::held;
    std::function<DWORD()> restartDisplayDriver = DisplayAdapterRestart::run;
    // How long a second of the Keep/Revert countdown lasts; tests shorten it.
    UINT countdownTick = 1000;

private:
    // The edits applied since the last read or load.
    EditHistory history;
    // Asks about each step the data need, in order, and repairs on Yes.
    void offerRepairs(const std::vector<RepairStep>& steps, const std::wstring& caption);
    // A write's question and wait cursor.
    class WriteDialogue;

    static bool openInExplorer(const std::wstring& folder);
    static HRESULT createShellDialog(const CLSID& classId, const IID& interfaceId, void** dialog);
    // Loaded data become the window's, shown, with the data buttons usable,
    // and start a new edit history.
    void takeOver(const DisplayDataPtr& loaded);
    // The data as they are now become those read or loaded: nothing to undo
    // or redo, no mark in the title. Shows them.
    void startHistory();
    // Ctrl+Z and Ctrl+Y, wherever the window's focus is.
    void registerEditKeys();
    void onUndo();
    void onRedo();

    void registerMessageHandlers();
    void registerCommandHandlers();

    // What a layout depends on besides the theme, which changes its sizes
    // only with the DPI.
    struct LayoutBasis {
        int clientWidth = -1;
        int clientHeight = -1;
        int dpi = 0;
        bool operator==(const LayoutBasis&) const = default;
    };
    LayoutBasis currentLayoutBasis() const;
    // The buttons of the command row, in the order the row shows them.
    std::vector<UI::Controls::Button*> commandRow();
    // Gives the selector the client area's width and lets its list open
    // down to the bottom margin.
    void sizeSelector(int margin, int controlHeight);
    // What the controls were last laid out for.
    LayoutBasis laidOutFor;

    // A message box owned by this window; flags as MessageBoxW takes them.
    // Returns the button chosen (IDOK, IDYES, ...).
    int showMessage(const std::wstring& text, const std::wstring& caption, UINT flags);
    // A question with Yes and No and the warning icon; true only for Yes.
    bool ask(const std::wstring& text, const std::wstring& caption);
    // Runs the steps of a command. The failure message they raise ends the
    // command in an error box with the command's caption; what the steps
    // did before it stays done.
    void runCommand(const std::wstring& caption, const std::function<void()>& steps);

    LRESULT onSize(WPARAM wParam, LPARAM lParam);
    LRESULT onCloseRequest(WPARAM wParam, LPARAM lParam);
    LRESULT onAppearanceChange(WPARAM wParam, LPARAM lParam, UINT message);
    LRESULT onDpiChanged(WPARAM wParam, LPARAM lParam);

    void onDisplaySelected();
    void onReadEdid();
    void onReadDisplayId();
    // The steps both Read commands share: the block behind the target's
    // address becomes data and the selected display's cache, is shown,
    // unlocks the data buttons, draws a warning when it declares more than
    // was read, and is offered its repairs or rejected.
    void readSelectedDisplay(const BlockTarget& target, const std::wstring& caption);
    void onSaveFile();
    void onLoadFile();
    void onWriteEdid();
    void onWriteDisplayId();
    // Opens the Details window, or brings the open one to the front.
    void onDetails();
    // Opens the Edit EDID dialog on the data.
    void onEdit();
    // Runs the Override dialog for the selected display.
    void onOverride();
    // The Restore dialog over the selected display's backups; writes or
    // loads the one chosen there.
    void onRestore();
    // Writes a backup back through the restore procedure: what it refuses
    // is said, a doubt is asked about with a verb button, and the outcome is
    // shown as a write shows it.
    void restoreBackup(const BackupFile::Entry& entry, const DisplayData& backup);
    // The Factory EDID dialog over a collection, asked for the first time;
    // loads the group chosen there with held's own fields put back.
    void findFactoryEdid(const DisplayData& held);
    // Hands a dialog of the window's own to dialogShowing before it runs.
    void announce(UI::Dialog& dialog);
    void onClose();
    // Enter with no button focused.
    void onDefaultCommand();

    // Writes data into the selected display's EEPROM of target, asking in
    // boxes with the caption.
    WriteProcedure::Result writeSelectedDisplay(const BlockTarget& target, const wchar_t* caption);
    // Writes backup back as it is through the restore procedure, asking in
    // boxes with the caption.
    WriteProcedure::Result restoreSelectedDisplay(const BlockTarget& target, const DisplayData& backup,
                                                  const wchar_t* caption);
    // The outcome's box; none when the user declined.
    void reportWrite(const WriteProcedure::Result& write, const wchar_t* caption);
    // Puts the selected display, with the EDID it now holds, back into the
    // list, and the names of the new data into the selector.
    void updateSelectedEntry();
};
