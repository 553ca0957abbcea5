#pragma once

#include "data/block/DisplayData.h"
#include "procedures/EditDraft.h"
#include "ui/Dialog.h"
#include "ui/controls/Button.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Label.h"
#include "ui/controls/ListView.h"
#include "ui/controls/TextBox.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The Edit EDID dialog: the changes a user makes most to an EDID, made
// through the same edit procedure as oskal-cli edit. Every field is checked
// as it is typed, its refusal shown beside it in the procedure's words, and
// OK and Apply stay disabled while one is refused. Modes and extension
// blocks change at once in the dialog's lists; Apply hands the whole edit
// to the owner, which makes it the window's data, and shows what changed.
// Nothing is written to a monitor or a file here.
class EditDialog : public UI::Dialog {
public:
    using Apply = std::function<void(const DisplayData& edited)>;

    // data must be an EDID whose header is intact. Raises what the dialog
    // raises.
    EditDialog(UI::Window& ownerWindow, const DisplayData& data, Apply apply);

    // A text box with its caption before it and the words after it: the
    // reason a value is refused, or what the EDID held.
    struct Row {
        Row(const UI::Window& parent, const std::wstring& caption, UI::ItemColors UI::Theme::*notes);
        UI::Controls::Label caption;
        UI::Controls::TextBox box;
        UI::Controls::Label note;
        // The value the box was filled with.
        std::wstring initial;
        bool changed() const;
        void fill(const std::wstring& value);
    };

    // Declaration order is Tab order.
    UI::Controls::GroupBox identityGroup;
    Row name;
    Row serial;
    Row serialText;
    Row productId;
    UI::Controls::Label productIdWarning;
    UI::Controls::GroupBox rangeGroup;
    Row minVertical;
    Row maxVertical;
    Row minHorizontal;
    Row maxHorizontal;
    Row maxClock;
    // Opens the range fields of an EDID that has no range limits.
    UI::Controls::Button addRangeButton;
    UI::Controls::Label rangeReason;
    UI::Controls::CheckBox rgbOnly;
    UI::Controls::GroupBox modesGroup;
    UI::Controls::ListView modes;
    UI::Controls::Button removeModeButton;
    UI::Controls::Button preferButton;
    UI::Controls::Label slotsLabel;
    UI::Controls::Label widthCaption;
    UI::Controls::TextBox modeWidth;
    UI::Controls::Label heightCaption;
    UI::Controls::TextBox modeHeight;
    UI::Controls::Label refreshCaption;
    UI::Controls::TextBox modeRefresh;
    UI::Controls::ComboBox timing;
    UI::Controls::Button addModeButton;
    UI::Controls::Label modeReason;
    UI::Controls::GroupBox extensionsGroup;
    UI::Controls::ListView extensions;
    UI::Controls::Button removeExtensionButton;
    UI::Controls::Label changes;
    UI::Controls::Button okButton;
    UI::Controls::Button cancel;
    UI::Controls::Button applyButton;

    // The change list Apply hands to the procedure for the fields as they
    // are now: the options of oskal-cli edit with their values.
    std::vector<EditProcedure::Request> fieldRequests() const;

protected:
    void layout() override;

private:
    // Fills every field and list from the draft's data.
    void fill();
    void fillRange();
    void fillModes();
    void fillExtensions();
    // Checks every field against the draft and enables OK and Apply when
    // none is refused.
    void check();
    // The text box's request when its value differs from the one it was
    // filled with.
    void addIfChanged(std::vector<EditProcedure::Request>& requests, const Row& row, const std::wstring& option) const;
    bool rangeChanged() const;
    std::wstring rangeValue() const;
    std::wstring modeValue() const;
    // Shows the refusal of the request, or none, in the label; true when refused.
    bool showRefusal(UI::Controls::Label& label, const std::optional<EditProcedure::Request>& request) const;
    // Makes a change in the draft and shows the lists and checks anew,
    // with the change's refusal in the label.
    void make(const EditProcedure::Request& request, UI::Controls::Label& reason);
    // A question with Yes and No; true for Yes.
    bool ask(const std::wstring& text) const;
    std::vector<UI::Control*> allControls();

    // The range fields usable where the EDID has range limits or the user
    // adds them.
    void enableRange();
    void onAddRange();
    void onAddMode();
    void onRemoveMode();
    void onPrefer();
    void onRemoveExtension();
    // Applies the edit and starts a new draft on its result; false when
    // the procedure refused it.
    bool applyEdit();
    void onApply();
    void onOk();

    EditDraft draft;
    Apply applyToOwner;
    bool wasRgbOnly = false;
    bool addingRange = false;
};
