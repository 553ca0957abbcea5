/*
 * Edits a working copy of display data through an EditDraft. The constructor creates and wires
 * every control, and fill() copies the draft's working data into the fields. Every keystroke or
 * choice runs check(), which asks the draft whether each changed field's request would be refused
 * and enables OK and Apply to match. The mode and extension buttons apply one request at once
 * through make(). OK and Apply gather the changed fields into requests, apply them together, hand
 * changed bytes to the owner and restart the draft from the result.
 */
#include "main_window/EditDialog.h"

#include "data/edid/EdidDescriptors.h"
#include "data/edid/EdidModes.h"
#include "data/edid/EdidRangeLimits.h"
#include "data/edid/ExtensionBlockSummary.h"
#include "procedures/SummaryLines.h"
#include "ui/DpiFunctions.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr wchar_t dialogClass[] = L"OskalEditDialog";
constexpr wchar_t dialogTitle[] = L"Edit EDID";
// The timings Add offers, as the dialog names them and as --add-mode takes them.
constexpr std::array<std::pair<const wchar_t*, const wchar_t*>, 3> blankings{{
    {L"CVT", L"cvt"},
    {L"CVT reduced blanking", L"rb"},
    {L"CVT reduced blanking v2", L"rb2"},
}};
// --add-mode's own default.
constexpr int defaultBlanking = 1;
// Room for a refusal of the usual length on two lines, in average
// characters.
constexpr int reasonColumns = 40;
constexpr int reasonLines = 2;
constexpr int changeLines = 3;
constexpr int modeRows = 6;
constexpr int extensionRows = 3;
// Notes and reasons wrap at word breaks, and an ampersand in them shows as itself instead of
// marking a mnemonic.
constexpr std::uint32_t wrapped = DT_WORDBREAK | DT_NOPREFIX;

// Example: 48 gives "Original: 48"; no value gives "Original: none".
std::wstring original(const std::optional<int>& value)
{
    return L"Original: " + (value ? std::to_wstring(*value) : std::wstring(L"none"));
}

// CB_GETCURSEL gives CB_ERR, -1, when nothing is selected; modeValue clamps that to the first
// entry.
int selected(const UI::Controls::ComboBox& box)
{
    return static_cast<int>(SendMessageW(box.handle(), CB_GETCURSEL, 0, 0));
}

// Example: {"a", "b"} with "; " gives "a; b". The separator is skipped while the text is still
// empty, so empty leading lines add nothing.
std::wstring joined(const std::vector<std::wstring>& lines, const std::wstring& separator)
{
    std::wstring text;
    for (const std::wstring& line : lines) {
        text += (text.empty() ? L"" : separator) + line;
    }
    return text;
}

void setEnabled(UI::Control& control, bool enabled)
{
    enabled ? control.enable() : control.disable();
}

}

// Each row is a caption, an edit box, and a wrapped note drawn in the theme colours that notes
// points to.
EditDialog::Row::Row(const UI::Window& parent, const std::wstring& text, UI::ItemColors UI::Theme::*notes)
    : caption(parent, text)
    , box(parent, L"", WS_TABSTOP | ES_AUTOHSCROLL)
    , note(parent, L"", wrapped, notes)
{
}

// Compared with the text last handed to fill, not with the data, so a box typed back to that value
// counts as unchanged.
bool EditDialog::Row::changed() const
{
    return box.text() != initial;
}

void EditDialog::Row::fill(const std::wstring& value)
{
    // initial is set before the text, so a check that runs while the box's text changes already
    // compares against the new value.
    initial = value;
    box.setText(value);
}

EditDialog::EditDialog(UI::Window& ownerWindow, const DisplayData& data, Apply apply)
    : Dialog(ownerWindow, dialogClass, dialogTitle)
    , identityGroup(*this, L" Identity ")
    , name(*this, L"&Name:", &UI::Theme::reason)
    , serial(*this, L"Serial n&umber:", &UI::Theme::reason)
    , serialText(*this, L"Serial &text:", &UI::Theme::reason)
    , productId(*this, L"&Product ID:", &UI::Theme::reason)
    , productIdWarning(*this, L"", wrapped)
    , rangeGroup(*this, L" Range limits ")
    , minVertical(*this, L"&Vertical minimum (Hz):", &UI::Theme::label)
    , maxVertical(*this, L"V&ertical maximum (Hz):", &UI::Theme::label)
    , minHorizontal(*this, L"&Horizontal minimum (kHz):", &UI::Theme::label)
    , maxHorizontal(*this, L"H&orizontal maximum (kHz):", &UI::Theme::label)
    , maxClock(*this, L"Maximum pixel &clock (MHz):", &UI::Theme::label)
    , addRangeButton(*this, L"Add range &limits")
    , rangeReason(*this, L"", wrapped, &UI::Theme::reason)
    , rgbOnly(*this, L"&RGB only (no YCbCr)")
    , modesGroup(*this, L" Modes ")
    , modes(*this)
    , removeModeButton(*this, L"Re&move")
    , preferButton(*this, L"Make preferre&d")
    , slotsLabel(*this, L"")
    , widthCaption(*this, L"&Width:")
    , modeWidth(*this, L"", WS_TABSTOP | ES_AUTOHSCROLL)
    , heightCaption(*this, L"Hei&ght:")
    , modeHeight(*this, L"", WS_TABSTOP | ES_AUTOHSCROLL)
    , refreshCaption(*this, L"Re&fresh (Hz):")
    , modeRefresh(*this, L"", WS_TABSTOP | ES_AUTOHSCROLL)
    , timing(*this)
    , addModeButton(*this, L"&Add")
    , modeReason(*this, L"", wrapped, &UI::Theme::reason)
    , extensionsGroup(*this, L" Extension blocks ")
    , extensions(*this)
    , removeExtensionButton(*this, L"Remove &block")
    , changes(*this, L"", wrapped)
    , okButton(*this, L"OK")
    , cancel(*this, L"Cancel")
    , applyButton(*this, L"Appl&y")
    , draft(data)
    , applyToOwner(std::move(apply))
{
    // Only the controls that allControls lists are adopted; a new control must be added there too.
    for (UI::Control* control : allControls()) {
        adopt(*control);
    }
    // Cancel ends the dialog with IDCANCEL and applies nothing.
    cancel.setNotificationHandler(BN_CLICKED, [this] { end(IDCANCEL); });
    defaultButton = &okButton;
    cancelButton = &cancel;
    modes.setColumns({{L"Mode", 100}, {L"Refresh", 70}, {L"Pixel clock", 90}});
    extensions.setColumns({{L"Block", 50}, {L"Tag", 120}, {L"Contents", 190}});
    for (const auto& blanking : blankings) {
        timing.addItem(blanking.first);
    }
    // Entry 1 is "CVT reduced blanking", whose "rb" matches --add-mode's own default.
    SendMessageW(timing.handle(), CB_SETCURSEL, defaultBlanking, 0);
    for (Row* row : {&name, &serial, &serialText, &productId, &minVertical, &maxVertical, &minHorizontal,
                     &maxHorizontal, &maxClock}) {
        // Every identity and range box rechecks the whole dialog on each edit, since one refusal
        // anywhere disables OK and Apply.
        row->box.setNotificationHandler(EN_CHANGE, [this] { check(); });
    }
    for (UI::Controls::TextBox* box : {&modeWidth, &modeHeight, &modeRefresh}) {
        box->setNotificationHandler(EN_CHANGE, [this] { check(); });
    }
    timing.setNotificationHandler(CBN_SELCHANGE, [this] { check(); });
    rgbOnly.setNotificationHandler(BN_CLICKED, [this] { check(); });
    addRangeButton.setNotificationHandler(BN_CLICKED, UI::commandHandler(this, &EditDialog::onAddRange));
    addModeButton.setNotificationHandler(BN_CLICKED, UI::commandHandler(this, &EditDialog::onAddMode));
    removeModeButton.setNotificationHandler(BN_CLICKED, UI::commandHandler(this, &EditDialog::onRemoveMode));
    preferButton.setNotificationHandler(BN_CLICKED, UI::commandHandler(this, &EditDialog::onPrefer));
    removeExtensionButton.setNotificationHandler(BN_CLICKED, UI::commandHandler(this, &EditDialog::onRemoveExtension));
    applyButton.setNotificationHandler(BN_CLICKED, UI::commandHandler(this, &EditDialog::onApply));
    okButton.setNotificationHandler(BN_CLICKED, UI::commandHandler(this, &EditDialog::onOk));
    // fill runs last, once every handler is set, so the check it ends with sees all controls
    // wired.
    fill();
}

std::vector<UI::Control*> EditDialog::allControls()
{
    std::vector<UI::Control*> all{&identityGroup};
    const auto addRow = [&all](Row& row) { all.insert(all.end(), {&row.caption, &row.box, &row.note}); };
    for (Row* row : {&name, &serial, &serialText, &productId}) {
        addRow(*row);
    }
    all.insert(all.end(), {&productIdWarning, &rangeGroup});
    for (Row* row : {&minVertical, &maxVertical, &minHorizontal, &maxHorizontal, &maxClock}) {
        addRow(*row);
    }
    all.insert(all.end(), {&addRangeButton,   &rangeReason,  &rgbOnly,         &modesGroup,   &modes,
                           &removeModeButton, &preferButton, &slotsLabel,      &widthCaption, &modeWidth,
                           &heightCaption,    &modeHeight,   &refreshCaption,  &modeRefresh,  &timing,
                           &addModeButton,    &modeReason,   &extensionsGroup, &extensions,   &removeExtensionButton,
                           &changes,          &okButton,     &cancel,          &applyButton});
    return all;
}

void EditDialog::fill()
{
    const DisplayData& data = draft.working();
    name.fill(EditDraft::name(data));
    serial.fill(EditDraft::serial(data));
    serialText.fill(EditDraft::serialText(data));
    productId.fill(EditDraft::productId(data));
    // wasRgbOnly keeps the starting state. Data that are RGB only already show the box checked and
    // disabled, because fieldRequests sends --rgb-only only when the box is newly checked.
    wasRgbOnly = EditDraft::isRgbOnly(data);
    rgbOnly.setChecked(wasRgbOnly);
    setEnabled(rgbOnly, !wasRgbOnly);
    // Refilling drops a pending Add range limits, so the range boxes go back to disabled when the
    // data hold no limits.
    addingRange = false;
    fillRange();
    fillModes();
    fillExtensions();
    check();
    enableRange();
}

void EditDialog::enableRange()
{
    // The range boxes are enabled when the data hold limits or Add range limits was pressed. The
    // button itself is enabled only while neither holds and the base block has an unused
    // descriptor.
    const bool hasLimits = EdidRangeLimits::read(draft.working()).has_value();
    for (Row* row : {&minVertical, &maxVertical, &minHorizontal, &maxHorizontal, &maxClock}) {
        setEnabled(row->box, hasLimits || addingRange);
    }
    const bool room = EdidDescriptors::unusedCount(draft.working()) > 0;
    setEnabled(addRangeButton, !hasLimits && !addingRange && room);
}

void EditDialog::onAddRange()
{
    addingRange = true;
    enableRange();
    minVertical.box.focus();
}

void EditDialog::fillRange()
{
    const auto current = EdidRangeLimits::read(draft.working());
    const auto before = EdidRangeLimits::read(draft.original());
    // Reads one member from limits that may be absent; nullopt when they are.
    const auto figure = [](const auto& limits, int EdidRangeLimits::Values::*field) -> std::optional<int> {
        return limits ? std::optional<int>((*limits).*field) : std::nullopt;
    };
    const std::array<std::pair<Row*, int EdidRangeLimits::Values::*>, 4> rates{{
        {&minVertical, &EdidRangeLimits::Values::minVerticalHz},
        {&maxVertical, &EdidRangeLimits::Values::maxVerticalHz},
        {&minHorizontal, &EdidRangeLimits::Values::minHorizontalKHz},
        {&maxHorizontal, &EdidRangeLimits::Values::maxHorizontalKHz},
    }};
    for (const auto& [row, field] : rates) {
        const auto now = figure(current, field);
        // The boxes show the working data and the notes show the draft's original, which after an
        // Apply is the applied data.
        row->fill(now ? std::to_wstring(*now) : L"");
        row->note.setText(original(figure(before, field)));
    }
    // --range takes whole MHz; the field shows the clock only when it is
    // one, and leaves it as it is while the field is left alone.
    constexpr std::int32_t kHzPerMHz = 1000;
    // Example: 165000 kHz shows 165. 165500 kHz shows an empty box, and while that box stays
    // untouched rangeValue sends an empty clock.
    const bool wholeClock = current && current->maxPixelClockKHz % kHzPerMHz == 0;
    maxClock.fill(wholeClock ? std::to_wstring(current->maxPixelClockKHz / kHzPerMHz) : L"");
    // The original clock is shown through SummaryLines::megahertz, whether or not it is whole.
    maxClock.note.setText(before ? L"Original: " + SummaryLines::megahertz(before->maxPixelClockKHz)
                                 : original(std::nullopt));
}

void EditDialog::fillModes()
{
    modes.clear();
    for (const EdidModes::Mode& mode : EdidModes::detailed(draft.working())) {
        // Example row: an interlaced 1920 by 1080 mode reads "1920x1080i", then its refresh with "
        // Hz" and its clock with " MHz".
        modes.addRow(
            {std::to_wstring(mode.width) + L"x" + std::to_wstring(mode.height) + (mode.interlaced ? L"i" : L""),
             std::to_wstring(mode.refreshHz) + L" Hz", SummaryLines::megahertz(mode.pixelClockKHz) + L" MHz"});
    }
    slotsLabel.setText(L"Unused descriptors left in the base block: "
                       + std::to_wstring(EdidDescriptors::unusedCount(draft.working())));
}

void EditDialog::fillExtensions()
{
    extensions.clear();
    const std::vector<SummaryLines::Field> fields = SummaryLines::fields(draft.working());
    for (const ExtensionBlockSummary& block : ExtensionBlockSummary::decodeDeclared(draft.working())) {
        // The prefix ends with a space, so block 1's prefix never matches the fields of block 10.
        const std::wstring prefix = L"extension block " + std::to_wstring(block.index) + L" ";
        std::wstring tag;
        std::vector<std::wstring> contents;
        for (const SummaryLines::Field& field : fields) {
            if (field.name.starts_with(prefix)) {
                const std::wstring what = field.name.substr(prefix.size());
                // The field named tag fills the Tag column; every other field of the block goes to
                // Contents as "name: value", joined with "; ".
                what == L"tag" ? void(tag = field.value) : contents.push_back(what + L": " + field.value);
            }
        }
        extensions.addRow({std::to_wstring(block.index), tag, joined(contents, L"; ")});
    }
}

bool EditDialog::rangeChanged() const
{
    return minVertical.changed() || maxVertical.changed() || minHorizontal.changed() || maxHorizontal.changed()
        || maxClock.changed();
}

std::wstring EditDialog::rangeValue() const
{
    // The clock text is sent only when its box changed, so an untouched clock that was not whole
    // is passed on empty.
    return EditDraft::rangeValue(minVertical.box.text(), maxVertical.box.text(), minHorizontal.box.text(),
                                 maxHorizontal.box.text(), maxClock.changed() ? maxClock.box.text() : L"");
}

std::wstring EditDialog::modeValue() const
{
    // The clamp keeps the index within the three entries; -1 from an empty selection becomes 0.
    const int chosen = std::clamp(selected(timing), 0, static_cast<int>(blankings.size()) - 1);
    return EditDraft::modeValue(modeWidth.text(), modeHeight.text(), modeRefresh.text(),
                                blankings[static_cast<std::size_t>(chosen)].second);
}

void EditDialog::addIfChanged(std::vector<EditProcedure::Request>& requests, const Row& row,
                              const std::wstring& option) const
{
    if (row.changed()) {
        requests.push_back({option, row.box.text()});
    }
}

// Only changed fields become requests, in a fixed order: name, serial, serial text, product ID,
// range, then RGB only with an empty value. An untouched dialog gives an empty list.
std::vector<EditProcedure::Request> EditDialog::fieldRequests() const
{
    std::vector<EditProcedure::Request> requests;
    addIfChanged(requests, name, L"--name");
    addIfChanged(requests, serial, L"--serial");
    addIfChanged(requests, serialText, L"--serial-text");
    addIfChanged(requests, productId, L"--product-id");
    if (rangeChanged()) {
        requests.push_back({L"--range", rangeValue()});
    }
    if (rgbOnly.isChecked() && !wasRgbOnly) {
        requests.push_back({L"--rgb-only", L""});
    }
    return requests;
}

bool EditDialog::showRefusal(UI::Controls::Label& label, const std::optional<EditProcedure::Request>& request) const
{
    // Without a request there is no refusal, so the label is cleared and false returned.
    const auto refusal = request ? draft.refusal(*request) : std::nullopt;
    label.setText(refusal.value_or(L""));
    return refusal.has_value();
}

void EditDialog::check()
{
    bool refused = false;
    const std::array<std::pair<Row*, const wchar_t*>, 4> identity{{
        {&name, L"--name"},
        {&serial, L"--serial"},
        {&serialText, L"--serial-text"},
        {&productId, L"--product-id"},
    }};
    for (const auto& [row, option] : identity) {
        const bool changed = row->changed();
        // Unchanged rows pass no request, which clears their notes. The |= keeps any earlier
        // refusal, so one refused field is enough to disable OK and Apply.
        refused |= showRefusal(
            row->note, changed ? std::optional<EditProcedure::Request>({option, row->box.text()}) : std::nullopt);
    }
    // The warning shows only for a changed product ID that the draft accepted, which the empty
    // note tells.
    const bool newId = productId.changed() && productId.note.text().empty();
    productIdWarning.setText(newId ? L"Windows then sees a new monitor, with its settings and colour profile reset."
                                   : L"");
    if (rangeChanged()) {
        refused |= showRefusal(rangeReason, EditProcedure::Request{L"--range", rangeValue()});
    } else {
        // Range limits cannot be added where no descriptor is free.
        const DisplayData& data = draft.working();
        const bool noRoom = !EdidRangeLimits::read(data) && EdidDescriptors::unusedCount(data) == 0;
        rangeReason.setText(noRoom ? EdidDescriptors::noneUnused : L"");
    }
    // The mode fields count as typed when any one holds text. A refused mode disables Add only,
    // since fieldRequests sends no mode for OK or Apply.
    const bool modeTyped = !(modeWidth.text().empty() && modeHeight.text().empty() && modeRefresh.text().empty());
    const bool modeRefused = showRefusal(
        modeReason, modeTyped ? std::optional<EditProcedure::Request>({L"--add-mode", modeValue()}) : std::nullopt);
    setEnabled(addModeButton, modeTyped && !modeRefused);
    setEnabled(okButton, !refused);
    setEnabled(applyButton, !refused);
}

bool EditDialog::ask(const std::wstring& text) const
{
    return MessageBoxW(hwnd, text.c_str(), dialogTitle, MB_ICONWARNING | MB_YESNO) == IDYES;
}

void EditDialog::make(const EditProcedure::Request& request, UI::Controls::Label& reason)
{
    // A trial attempt, made before make changes the draft, tells whether the request moves the
    // range limits. The range rows are refilled only then, so values typed in them survive any
    // other change.
    const bool rangeMoves = draft.changesRange(draft.attempt(request));
    const EditProcedure::Outcome outcome = draft.make(request);
    fillModes();
    fillExtensions();
    if (rangeMoves) {
        fillRange();
    }
    check();
    enableRange();
    // After the checks, which speak for the fields only.
    reason.setText(outcome.result == EditProcedure::Result::done ? L"" : EditDraft::problem(outcome));
}

void EditDialog::onAddMode()
{
    const EditProcedure::Request request{L"--add-mode", modeValue()};
    const EditProcedure::Outcome outcome = draft.attempt(request);
    // A mode that would widen the range limits needs a yes first, and the first step's lines list
    // what changes. A no leaves the draft untouched.
    if (outcome.result == EditProcedure::Result::done && draft.changesRange(outcome)) {
        const std::wstring mode = modeWidth.text() + L"x" + modeHeight.text() + L"@" + modeRefresh.text();
        if (!ask(mode + L" is outside the range limits. Adding it widens them:\n"
                 + joined(EditProcedure::stepLines(outcome.steps.front()), L"\n") + L"\n\nAdd it?")) {
            return;
        }
    }
    make(request, modeReason);
}

void EditDialog::onRemoveMode()
{
    const int row = modes.selectedRow();
    if (row >= 0) {
        // The list's rows follow the order of EdidModes::detailed, so the selected row indexes
        // that same list; selectedRow is negative when nothing is selected.
        make({L"--remove-mode", EdidModes::detailed(draft.working())[static_cast<std::size_t>(row)].name()},
             modeReason);
    }
}

void EditDialog::onPrefer()
{
    const int row = modes.selectedRow();
    if (row >= 0) {
        make({L"--preferred", EdidModes::detailed(draft.working())[static_cast<std::size_t>(row)].name()}, modeReason);
    }
}

void EditDialog::onRemoveExtension()
{
    const int row = extensions.selectedRow();
    if (row < 0) {
        return;
    }
    // Decoded again in the order fillExtensions used, so the row indexes the same block.
    const auto blocks = ExtensionBlockSummary::decodeDeclared(draft.working());
    const ExtensionBlockSummary& block = blocks[static_cast<std::size_t>(row)];
    const std::wstring number = std::to_wstring(block.index);
    if (block.tag == ExtensionBlockSummary::ctaTag
        && !ask(L"Extension block " + number
                + L" is a CTA-861 block: its audio, HDMI modes and HDR go with it.\n\nRemove it?")) {
        return;
    }
    // Problems go to the changes label, since no row's note speaks for an extension block.
    make({L"--drop-extension", number}, changes);
}

bool EditDialog::applyEdit()
{
    // All field requests go in one call. When any is refused the draft stays as it was, the
    // problem is shown and the dialog stays open.
    const EditProcedure::Outcome outcome = draft.apply(fieldRequests());
    if (outcome.result != EditProcedure::Result::done) {
        changes.setText(EditDraft::problem(outcome));
        return false;
    }
    std::vector<std::wstring> lines;
    for (const EditProcedure::StepReport& step : outcome.steps) {
        if (step.changed) {
            const std::vector<std::wstring> stepLines = EditProcedure::stepLines(step);
            lines.insert(lines.end(), stepLines.begin(), stepLines.end());
        }
    }
    // An edit that changes no byte is no step of the window's history.
    const bool changed = outcome.data.bytes != draft.original().bytes;
    if (changed) {
        applyToOwner(outcome.data);
    }
    // The applied data become the new original, so the boxes' initial texts and notes restart from
    // them and a second Apply sends nothing.
    draft = EditDraft(outcome.data);
    fill();
    changes.setText(changed ? L"Changed: " + joined(lines, L"; ") : L"Nothing to change.");
    return true;
}

void EditDialog::onApply()
{
    applyEdit();
}

void EditDialog::onOk()
{
    // OK closes the dialog only when the edit applied.
    if (applyEdit()) {
        end(IDOK);
    }
}

void EditDialog::layout()
{
    const int m = theme.margin;
    const int s = theme.spacing;
    const int ch = theme.controlHeight;
    const TEXTMETRICW& metrics = font.metrics();
    // Example: at an average character width of 7 the notes are 280 pixels wide. They are two
    // lines tall, and never shorter than a control.
    const int reasonWidth = reasonColumns * metrics.tmAveCharWidth;
    const int reasonHeight = std::max<int>(ch, reasonLines * metrics.tmHeight);
    // Room for six digits in the number boxes; thirteen wide letters in the text boxes.
    const int figureWidth = font.textWidth(L"000000") + 2 * theme.padding + 2 * s;
    const int textWidth = font.textWidth(L"MMMMMMMMMMMMM") + 2 * theme.padding;

    // The left column: identity, range limits, colour.
    const auto captionWidth = [this](const std::vector<Row*>& rows) {
        int widest = 0;
        for (const Row* row : rows) {
            widest = std::max(widest, font.textWidth(row->caption.text()));
        }
        return widest;
    };
    const auto placeRows = [&](const std::vector<Row*>& rows, int rowLeft, int rowTop, int boxWidth, int noteWidth) {
        const int labelWidth = captionWidth(rows);
        for (Row* row : rows) {
            row->caption.move(rowLeft, rowTop);
            row->caption.resize(labelWidth, ch);
            row->box.move(rowLeft + labelWidth + s, rowTop);
            row->box.resize(boxWidth, ch);
            // The note's first line on the line of the box's text.
            row->note.move(row->box.right() + s, rowTop + (ch - metrics.tmHeight) / 2);
            row->note.resize(noteWidth, reasonHeight);
            rowTop += reasonHeight + s;
        }
        return rowTop;
    };
    const int inner = m + s;
    const int left = m;
    const int top = m + metrics.tmHeight / 2;
    int next = placeRows({&name, &serial, &serialText, &productId}, left + inner, top + inner, textWidth, reasonWidth);
    // Every identity note starts at the same x with the same width, so the name row's note gives
    // the right edge of the whole column.
    const int columnWidth = name.note.right() + inner - left;
    productIdWarning.move(left + inner, next);
    productIdWarning.resize(columnWidth - 2 * inner, reasonHeight);
    identityGroup.move(left, top);
    identityGroup.resize(columnWidth, productIdWarning.bottom() + s - top);

    const int rangeTop = identityGroup.bottom() + 2 * m;
    next = placeRows({&minVertical, &maxVertical, &minHorizontal, &maxHorizontal, &maxClock}, left + inner,
                     rangeTop + inner, figureWidth, reasonWidth);
    addRangeButton.move(left + inner, next);
    addRangeButton.resize(buttonWidth(addRangeButton), theme.buttonHeight);
    rangeReason.move(left + inner, addRangeButton.bottom() + s);
    rangeReason.resize(columnWidth - 2 * inner, reasonHeight);
    rangeGroup.move(left, rangeTop);
    rangeGroup.resize(columnWidth, rangeReason.bottom() + s - rangeTop);
    rgbOnly.move(left, rangeGroup.bottom() + m);
    rgbOnly.resize(font.textWidth(rgbOnly.text()) + theme.checkBoxSize + 2 * s, ch);

    // The right column: modes and extension blocks.
    const int right = identityGroup.right() + 2 * m;
    const int rowHeight = metrics.tmHeight + 2 * s;
    const int rightInner = right + inner;
    // The add row sets the column's width unless the list's columns need more.
    int column = rightInner;
    for (const auto& [caption, box] : {std::pair{&widthCaption, &modeWidth}, std::pair{&heightCaption, &modeHeight},
                                       std::pair{&refreshCaption, &modeRefresh}}) {
        caption->resize(font.textWidth(caption->text()), ch);
        box->resize(figureWidth, ch);
        column += caption->width() + s + figureWidth + m;
    }
    // The list's three columns, 100, 70 and 90 at the base DPI, scaled to the current one, set the
    // least width the right column may have.
    const int rightWidth = std::max(column - m - rightInner, UI::scaleForDpi(100 + 70 + 90, theme.dpi) + 2 * inner);
    modes.move(rightInner, top + inner);
    modes.resize(rightWidth, modeRows * rowHeight);
    placeButtons({&removeModeButton, &preferButton}, modes.right(), modes.bottom() + s);
    slotsLabel.move(rightInner, removeModeButton.bottom() + s);
    slotsLabel.resize(rightWidth, ch);
    column = rightInner;
    const int addTop = slotsLabel.bottom() + m;
    for (const auto& [caption, box] : {std::pair{&widthCaption, &modeWidth}, std::pair{&heightCaption, &modeHeight},
                                       std::pair{&refreshCaption, &modeRefresh}}) {
        caption->move(column, addTop);
        box->move(caption->right() + s, addTop);
        column = box->right() + m;
    }
    // The widest timing name is the last entry, which sets the combo's width.
    const int comboWidth = font.textWidth(blankings.back().first) + theme.comboArrowWidth + 4 * theme.padding;
    timing.move(rightInner, modeWidth.bottom() + s);
    timing.resize(comboWidth, ch);
    addModeButton.move(timing.right() + s, timing.y());
    addModeButton.resize(buttonWidth(addModeButton), theme.buttonHeight);
    modeReason.move(rightInner, timing.bottom() + s);
    modeReason.resize(rightWidth, reasonHeight);
    modesGroup.move(right, top);
    modesGroup.resize(rightWidth + 2 * inner, modeReason.bottom() + s - top);

    const int extensionsTop = modesGroup.bottom() + 2 * m;
    extensions.move(right + inner, extensionsTop + inner);
    extensions.resize(rightWidth, (extensionRows + 1) * rowHeight);
    placeButtons({&removeExtensionButton}, extensions.right(), extensions.bottom() + s);
    extensionsGroup.move(right, extensionsTop);
    extensionsGroup.resize(modesGroup.width(), removeExtensionButton.bottom() + s - extensionsTop);

    const int clientWidthNeeded = modesGroup.right() + m;
    // Below whichever column ends lower.
    const int below = std::max(rgbOnly.bottom(), extensionsGroup.bottom()) + m;
    changes.move(m, below);
    changes.resize(clientWidthNeeded - 2 * m, changeLines * metrics.tmHeight);
    placeButtons({&okButton, &cancel, &applyButton}, clientWidthNeeded - m, changes.bottom() + m);
    // The client size comes last, from the right column's right edge and the bottom of the
    // buttons.
    setClientSize(clientWidthNeeded, okButton.bottom() + m);
}
