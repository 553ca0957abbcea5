#pragma once

#include "data/block/DisplayData.h"
#include "data/block/DisplayDataPtr.h"
#include "data/files/BackupFile.h"
#include "ui/Dialog.h"
#include "ui/controls/Button.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/Label.h"
#include "ui/controls/ListView.h"

#include <functional>
#include <string>
#include <vector>

// The Restore dialog: the backups of the selected display, newest first,
// and for the one chosen how it differs from what the monitor holds now.
// It writes and loads nothing itself: it answers which backup the user
// chose and what to do with it, and the main window does that through the
// same steps as its other commands.
class RestoreDialog : public UI::Dialog {
public:
    enum Answer { closeAnswer, writeAnswer, loadAnswer, factoryAnswer };

    // What the monitor holds, read as a write reads it: its EDID, and its
    // DisplayID or null when it has none.
    struct Held {
        DisplayDataPtr edid;
        DisplayDataPtr displayId;
    };

    // entries: the display's backups in the order to list them; folder:
    // where they are, which openFolder opens. Raises what the dialog raises.
    RestoreDialog(UI::Window& ownerWindow, std::vector<BackupFile::Entry> entries, Held held, std::wstring folder,
                  std::function<bool(const std::wstring&)> openFolder);

    // The backup of the chosen row; null when none is chosen.
    const BackupFile::Entry* chosen() const;
    // Its bytes, loaded whole as they were saved.
    DisplayDataPtr chosenBlock;

    // Declaration order is the Tab order.
    UI::Controls::ListView backupList;
    UI::Controls::CheckBox otherProducts;
    UI::Controls::Label differenceLabel;
    UI::Controls::ListView differenceList;
    UI::Controls::Button writeButton;
    UI::Controls::Button loadButton;
    UI::Controls::Button openFolderButton;
    UI::Controls::Button factoryButton;
    UI::Controls::Button closeButton;

protected:
    void layout() override;

private:
    // The backups the check box lets in, from the first.
    void fillList();
    // The chosen backup's difference, or the hint to choose one.
    void onChoose();
    void onOpenFolder();
    // The held block a backup would go back to.
    const DisplayData& heldFor(const BackupFile::Entry& entry) const;
    // What the difference list says before a backup is chosen.
    std::wstring hint() const;

    std::vector<BackupFile::Entry> all;
    std::vector<const BackupFile::Entry*> shown;
    Held monitor;
    std::wstring backupFolder;
    std::function<bool(const std::wstring&)> open;
};
