/*
 * Implements a scripted shell file dialog for either the save or the open interface, and keeps all
 * its state in a FakeDialogPlan that the test owns. The static factory builds a dialog holding one
 * reference, which belongs to the caller. The setters copy what they are given into the plan and
 * return the plan's scripted result. GetResult hands out a FakeShellItem over the same plan.
 * Construction and destruction adjust the plan's alive count, and destruction logs "dialog
 * released", so a test can check that a command released everything, and in what order. The plan
 * must outlive every dialog and item made over it.
 */
#pragma once

#include "FakeDialogPlan.h"
#include "FakeShellItem.h"

#include <shobjidl.h>

// A test's own save or open dialog (Interface: IFileSaveDialog or
// IFileOpenDialog) for the file commands: each call succeeds unless the plan
// names it, Show "chooses" the plan's path without a window, and the
// settings it is given and its last release go into the plan.
template <class Interface>
class FakeFileDialog : public Interface {
public:
    explicit FakeFileDialog(FakeDialogPlan& dialogPlan)
        : plan(dialogPlan)
    {
        // Each live object is counted, so a test can check for leaks: a count of zero after a
        // command means every dialog and item reached its final Release.
        ++plan.alive;
    }
    virtual ~FakeFileDialog()
    {
        --plan.alive;
        // Logged after the count drops, so the events list places this release relative to the
        // item's release and to anything the test logs itself.
        plan.events.push_back("dialog released");
    }

    // A factory for the window's seam: makes a dialog of this kind, and
    // refuses to when the plan fails "CoCreateInstance" or another
    // interface is asked for.
    static auto factory(FakeDialogPlan& plan)
    {
        // The lambda holds the plan by reference, so it must not be called after the plan is gone.
        return [&plan](const CLSID&, const IID& interfaceId, void** dialog) -> HRESULT {
            *dialog = nullptr;
            // The class id is ignored and only the interface matters: asking a save factory for
            // IFileOpenDialog fails with E_FAIL and leaves a null out pointer.
            if (FAILED(plan.result("CoCreateInstance")) || interfaceId != __uuidof(Interface)) {
                return E_FAIL;
            }
            *dialog = static_cast<Interface*>(new FakeFileDialog(plan));
            return S_OK;
        };
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override
    {
        // Every interface in the dialog's single inheritance chain answers with the same pointer;
        // any other interface gets E_NOINTERFACE and a null pointer.
        if (interfaceId == IID_IUnknown || interfaceId == IID_IModalWindow || interfaceId == IID_IFileDialog
            || interfaceId == __uuidof(Interface)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override
    {
        return ++references;
    }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is read into a local before the delete, so nothing touches the freed object
        // when the count is returned.
        const ULONG left = --references;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    HRESULT STDMETHODCALLTYPE Show(HWND owner) override
    {
        plan.owner = owner;
        // The owner is recorded even when the call fails; a scripted "Show" failure returns the
        // user-cancel code instead of E_FAIL, as a real dialog does when it is closed.
        return plan.failing == "Show" ? HRESULT_FROM_WIN32(ERROR_CANCELLED) : S_OK;
    }

    HRESULT STDMETHODCALLTYPE SetFileTypes(UINT count, const COMDLG_FILTERSPEC* types) override
    {
        for (UINT i = 0; i < count; ++i) {
            // Each type is appended as name|spec, so {L"EDID", L"*.dat"} becomes L"EDID|*.dat";
            // entries accumulate across calls and are recorded even when the call is scripted to
            // fail.
            plan.fileTypes.push_back(std::wstring(types[i].pszName) + L"|" + types[i].pszSpec);
        }
        return plan.result("SetFileTypes");
    }
    // Writes the plan's 1-based index even when the call is scripted to fail.
    HRESULT STDMETHODCALLTYPE GetFileTypeIndex(UINT* index) override
    {
        *index = plan.typeIndex;
        return plan.result("GetFileTypeIndex");
    }
    HRESULT STDMETHODCALLTYPE SetTitle(LPCWSTR title) override
    {
        plan.title = title;
        return plan.result("SetTitle");
    }
    HRESULT STDMETHODCALLTYPE SetOkButtonLabel(LPCWSTR label) override
    {
        plan.okButtonLabel = label;
        return plan.result("SetOkButtonLabel");
    }
    HRESULT STDMETHODCALLTYPE SetDefaultExtension(LPCWSTR extension) override
    {
        plan.defaultExtension = extension;
        return plan.result("SetDefaultExtension");
    }
    HRESULT STDMETHODCALLTYPE GetResult(IShellItem** item) override
    {
        *item = nullptr;
        if (FAILED(plan.result("GetResult"))) {
            return E_FAIL;
        }
        *item = new FakeShellItem(plan);
        return S_OK;
    }

    // Calls the file commands do not make.
    HRESULT STDMETHODCALLTYPE SetFileTypeIndex(UINT) override
    {
        // The commands never make these calls; each returns E_NOTIMPL without touching the plan.
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Advise(IFileDialogEvents*, DWORD*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetOptions(FILEOPENDIALOGOPTIONS options) override
    {
        // Stored so that GetOptions returns exactly what was last set; the plan starts from zero.
        plan.options = options;
        return plan.result("SetOptions");
    }
    HRESULT STDMETHODCALLTYPE GetOptions(FILEOPENDIALOGOPTIONS* options) override
    {
        *options = plan.options;
        return plan.result("GetOptions");
    }
    HRESULT STDMETHODCALLTYPE SetDefaultFolder(IShellItem*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetFolder(IShellItem*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetFolder(IShellItem**) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetCurrentSelection(IShellItem**) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetFileName(LPCWSTR) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetFileName(LPWSTR*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetFileNameLabel(LPCWSTR) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE AddPlace(IShellItem*, FDAP) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Close(HRESULT) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetClientGuid(REFGUID) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ClearClientData() override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetFilter(IShellItemFilter*) override
    {
        return E_NOTIMPL;
    }

    // The calls of one of the two interfaces; for the other they are
    // plain members nobody calls.
    HRESULT STDMETHODCALLTYPE SetSaveAsItem(IShellItem*)
    {
        // These are not marked override because each one exists on only one of the two interfaces;
        // in the other instantiation they are ordinary members.
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetProperties(IPropertyStore*)
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetCollectedProperties(IPropertyDescriptionList*, BOOL)
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetProperties(IPropertyStore**)
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ApplyProperties(IShellItem*, IPropertyStore*, HWND, IFileOperationProgressSink*)
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetResults(IShellItemArray**)
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetSelectedItems(IShellItemArray**)
    {
        return E_NOTIMPL;
    }

private:
    FakeDialogPlan& plan;
    // Starts at one, for the reference the factory hands out.
    ULONG references = 1;
};
