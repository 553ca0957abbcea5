#pragma once

#include "data/block/DisplayData.h"
#include "procedures/CollectionWalk.h"
#include "procedures/FindProcedure.h"
#include "ui/Dialog.h"
#include "ui/controls/Button.h"
#include "ui/controls/Label.h"
#include "ui/controls/ListView.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Factory EDID: the groups a collection holds of the display's model, as
// find lists them, and for the one chosen how it differs from what the
// monitor holds. It writes nothing and keeps no folder itself: it answers
// which group to load, and asks its owner for another folder.
class FactoryEdidDialog : public UI::Dialog {
public:
    enum Answer { closeAnswer, loadAnswer };

    // Puts the folder the user chose into folder; false when they chose none.
    using FolderChooser = std::function<bool(std::wstring& folder)>;

    // held: the monitor's EDID as a write reads it; folder: the collection's
    // folder, searched as soon as the dialog shows. Raises what the dialog
    // raises.
    FactoryEdidDialog(UI::Window& ownerWindow, DisplayData held, std::wstring folder, FolderChooser chooseFolder);

    // The chosen group with the monitor's own fields put back; nothing when
    // none is chosen.
    const std::optional<FindProcedure::Pick>& picked() const;
    // What went into picked, in find's words.
    std::vector<std::wstring> pickedLines() const;

    // Told after each count a walk shows, so that a test can act while one
    // runs.
    std::function<void(const CollectionWalk::Tally& tally)> progressShown;

    // Declaration order is the Tab order.
    UI::Controls::Label folderLabel;
    UI::Controls::ListView groupList;
    UI::Controls::Label differenceLabel;
    UI::Controls::ListView differenceList;
    UI::Controls::Button loadButton;
    UI::Controls::Button folderButton;
    UI::Controls::Button stopButton;
    UI::Controls::Button closeButton;

protected:
    void layout() override;

private:
    // Searches the folder anew and lists what it found, or says why nothing.
    void search();
    // Shows the count and lets the dialog's own messages through, so that
    // Cancel can be clicked; false once it was.
    bool onProgress(const CollectionWalk::Tally& tally);
    void pumpOwnMessages();
    // While a walk runs only Cancel answers.
    void setWalking(bool walking);
    void onChoose();
    void onChooseFolder();

    DisplayData monitor;
    std::wstring collection;
    FolderChooser choose;
    FindProcedure::Outcome outcome;
    std::optional<FindProcedure::Pick> pick;
    bool stopAsked = false;
};
