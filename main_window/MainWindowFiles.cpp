#include "main_window/MainWindow.h"

#include "data/block/DisplayData.h"
#include "data/files/FileFormat.h"
#include "main_window/ProgramNames.h"
#include "procedures/LoadProcedure.h"
#include "winsupport/CoTaskMemString.h"
#include "winsupport/ComFunctions.h"
#include "winsupport/ComInitialization.h"
#include "winsupport/ComPtr.h"

#include <shobjidl.h>

#include <vector>

namespace {

constexpr wchar_t saveCaption[] = L"Save file";
constexpr wchar_t loadCaption[] = L"Load file";
constexpr wchar_t collectionTitle[] = L"Choose the EDID collection's folder";

// One type per file format, in the table's order, which the chosen type's
// index counts from 1.
std::vector<COMDLG_FILTERSPEC> saveTypes()
{
    std::vector<COMDLG_FILTERSPEC> types;
    for (const FileFormat& format : FileFormat::all()) {
        types.push_back({format.dialogType, format.dialogPattern});
    }
    return types;
}

// Loading recognises the format by content, so the types only narrow what
// the dialog lists.
const std::vector<COMDLG_FILTERSPEC> loadTypes = {
    {L"BIN/DAT Files", L"*.bin;*.dat"}, {L"TXT Files", L"*.txt"}, {L"All Files", L"*.*"}};

// One of the two dialogs: what it is called, shows and says when a call
// on it fails.
struct DialogKind {
    const CLSID& classId;
    const IID& interfaceId;
    const wchar_t* name;
    std::vector<COMDLG_FILTERSPEC> types;
    const wchar_t* setTitleFailed;
    const wchar_t* setOkButtonLabelFailed;
    const wchar_t* setDefaultExtensionFailed;
    const wchar_t* setFileTypesFailed;
    const wchar_t* getResultFailed;
};

const DialogKind saveDialog{CLSID_FileSaveDialog,
                            IID_IFileSaveDialog,
                            L"Save",
                            saveTypes(),
                            L"IFileSaveDialog::SetTitle failed.",
                            L"IFileSaveDialog::SetOkButtonLabel failed.",
                            L"IFileSaveDialog::SetDefaultExtension failed.",
                            L"IFileSaveDialog::SetFileTypes failed.",
                            L"IFileSaveDialog::GetResult failed."};
const DialogKind infDialog{CLSID_FileSaveDialog,
                           IID_IFileSaveDialog,
                           L"Export INF",
                           {{L"INF Files", L"*.inf"}},
                           L"IFileSaveDialog::SetTitle failed.",
                           L"IFileSaveDialog::SetOkButtonLabel failed.",
                           L"IFileSaveDialog::SetDefaultExtension failed.",
                           L"IFileSaveDialog::SetFileTypes failed.",
                           L"IFileSaveDialog::GetResult failed."};
const DialogKind loadDialog{CLSID_FileOpenDialog,
                            IID_IFileOpenDialog,
                            L"Load",
                            loadTypes,
                            L"IFileOpenDialog::SetTitle failed.",
                            L"IFileOpenDialog::SetOkButtonLabel failed.",
                            L"IFileOpenDialog::SetDefaultExtension failed.",
                            L"IFileOpenDialog::SetFileTypes failed.",
                            L"IFileOpenDialog::GetResult failed."};

void check(HRESULT result, const wchar_t* failure)
{
    if (FAILED(result)) {
        throw failure;
    }
}

// What a file command holds while it runs. Members go in reverse order:
// the path, the chosen item, the dialog, and COM last, after them all.
template <class Dialog>
struct DialogSession {
    ComInitialization com;
    ComPtr<Dialog> dialog;
    ComPtr<IShellItem> item;
    CoTaskMemString path;
};

// Makes, sets up and shows the dialog; false when the user dismissed it.
// On true the session holds the chosen file's path.
template <class Dialog>
bool choosePath(DialogSession<Dialog>& session, const DialogKind& kind, const MainWindow::FileDialogFactory& create,
                HWND owner, const std::wstring& extension = ProgramNames::defaultFileExtension)
{
    if (!session.com.succeeded()) {
        throw session.com.failure();
    }
    check(create(kind.classId, kind.interfaceId, session.dialog.putVoid()), L"CoCreateInstance failed.");
    Dialog& dialog = *session.dialog.get();
    check(dialog.SetTitle(kind.name), kind.setTitleFailed);
    check(dialog.SetOkButtonLabel(kind.name), kind.setOkButtonLabelFailed);
    check(dialog.SetDefaultExtension(extension.c_str()), kind.setDefaultExtensionFailed);
    check(dialog.SetFileTypes(static_cast<UINT>(kind.types.size()), kind.types.data()), kind.setFileTypesFailed);
    // Cancelling is the usual reason, and needs no message.
    if (FAILED(dialog.Show(owner))) {
        return false;
    }
    check(dialog.GetResult(session.item.put()), kind.getResultFailed);
    check(session.item->GetDisplayName(SIGDN_FILESYSPATH, session.path.put()), L"IShellItem::GetDisplayName failed.");
    return true;
}

bool saveAs(const DisplayData& data, UINT typeIndex, const std::wstring& path)
{
    const auto& formats = FileFormat::all();
    if (typeIndex < 1 || typeIndex > formats.size()) {
        return false;
    }
    return (data.*formats[typeIndex - 1].save)(path);
}

}

HRESULT MainWindow::createShellDialog(const CLSID& classId, const IID& interfaceId, void** dialog)
{
    return ComFunctions::get().coCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, interfaceId, dialog);
}

// The session outlives the steps, so that an error box comes up while the
// command still holds what it made, and everything is released after it.
void MainWindow::onSaveFile()
{
    DialogSession<IFileSaveDialog> session;
    runCommand(saveCaption, [this, &session] {
        if (!choosePath(session, saveDialog, createFileDialog, hwnd)) {
            return;
        }
        UINT typeIndex = 0;
        check(session.dialog->GetFileTypeIndex(&typeIndex), L"IFileSaveDialog::GetFileTypeIndex failed.");
        // The type chosen decides the format, whatever the name says.
        if (!saveAs(*data, typeIndex, session.path.get())) {
            throw L"Failed to save file.";
        }
    });
}

bool MainWindow::chooseInfPath(HWND dialogOwner, std::wstring& path)
{
    DialogSession<IFileSaveDialog> session;
    if (!choosePath(session, infDialog, createFileDialog, dialogOwner, L"inf")) {
        return false;
    }
    path = session.path.get();
    return true;
}

bool MainWindow::chooseCollectionFolder(HWND dialogOwner, std::wstring& folder)
{
    DialogSession<IFileOpenDialog> session;
    if (!session.com.succeeded()) {
        throw session.com.failure();
    }
    check(createFileDialog(CLSID_FileOpenDialog, IID_IFileOpenDialog, session.dialog.putVoid()),
          L"CoCreateInstance failed.");
    IFileOpenDialog& dialog = *session.dialog.get();
    FILEOPENDIALOGOPTIONS options = 0;
    check(dialog.GetOptions(&options), L"IFileOpenDialog::GetOptions failed.");
    check(dialog.SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM), L"IFileOpenDialog::SetOptions failed.");
    check(dialog.SetTitle(collectionTitle), L"IFileOpenDialog::SetTitle failed.");
    if (FAILED(dialog.Show(dialogOwner))) {
        return false;
    }
    check(dialog.GetResult(session.item.put()), L"IFileOpenDialog::GetResult failed.");
    check(session.item->GetDisplayName(SIGDN_FILESYSPATH, session.path.put()), L"IShellItem::GetDisplayName failed.");
    folder = session.path.get();
    collectionFolder.save(folder);
    return true;
}

void MainWindow::onLoadFile()
{
    DialogSession<IFileOpenDialog> session;
    runCommand(loadCaption, [this, &session] {
        if (!choosePath(session, loadDialog, createFileDialog, hwnd)) {
            return;
        }
        acceptLoadedData(LoadProcedure::load(session.path.get()), loadCaption);
    });
}

void MainWindow::acceptLoadedData(const DisplayDataPtr& loaded, const std::wstring& caption)
{
    // Judged before anything changes: the checks below may repair data.
    const LoadProcedure::Findings findings = LoadProcedure::check(*loaded, *selectedDisplay->edid);
    if (!findings.known) {
        if (ask(L"File does not contain a valid EDID or DisplayID. Load anyway?", caption)) {
            takeOver(loaded);
        }
        return;
    }
    if (findings.otherProduct && !ask(L"Product ID does not match display. Load anyway?", caption)) {
        return;
    }
    takeOver(loaded);
    if (findings.cut) {
        showMessage(LoadProcedure::cutReport(*loaded), caption, MB_ICONWARNING);
    }
    if (loaded->isEdid()) {
        checkEdid(caption);
    } else {
        checkDisplayId(caption);
    }
}

void MainWindow::takeOver(const DisplayDataPtr& loaded)
{
    data = loaded;
    startHistory();
}
