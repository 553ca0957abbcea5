/*
 * Implements the shell item that a fake dialog returns. It counts itself in the plan's alive count
 * and logs "item released" when destroyed. Of its queries, only GetDisplayName for a file-system
 * path succeeds: it returns a copy of the plan's path in CoTaskMemAlloc memory, which the caller
 * frees.
 */
#include "FakeShellItem.h"

#include <cstring>

FakeShellItem::FakeShellItem(FakeDialogPlan& dialogPlan)
    : plan(dialogPlan)
{
    ++plan.alive;
}

FakeShellItem::~FakeShellItem()
{
    --plan.alive;
    plan.events.push_back("item released");
}

HRESULT STDMETHODCALLTYPE FakeShellItem::QueryInterface(REFIID interfaceId, void** object)
{
    if (interfaceId == IID_IUnknown || interfaceId == IID_IShellItem) {
        *object = static_cast<IShellItem*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE FakeShellItem::AddRef()
{
    return ++references;
}

ULONG STDMETHODCALLTYPE FakeShellItem::Release()
{
    const ULONG left = --references;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT STDMETHODCALLTYPE FakeShellItem::BindToHandler(IBindCtx*, REFGUID, REFIID, void** object)
{
    *object = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE FakeShellItem::GetParent(IShellItem** parent)
{
    *parent = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE FakeShellItem::GetDisplayName(SIGDN form, LPWSTR* name)
{
    *name = nullptr;
    // Any other display-name form, or a scripted "GetDisplayName" failure, returns E_FAIL with a
    // null name.
    if (form != SIGDN_FILESYSPATH || FAILED(plan.result("GetDisplayName"))) {
        return E_FAIL;
    }
    // The size includes the terminator: a 10-character path needs 11 wide characters, 22 bytes,
    // and memcpy copies the terminating zero too.
    const std::size_t bytes = (plan.path.size() + 1) * sizeof(wchar_t);
    *name = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    std::memcpy(*name, plan.path.c_str(), bytes);
    // Kept so a test can compare it with the pointer the program frees.
    plan.handedPath = *name;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeShellItem::GetAttributes(SFGAOF, SFGAOF* attributes)
{
    *attributes = 0;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE FakeShellItem::Compare(IShellItem*, SICHINTF, int* order)
{
    *order = 0;
    return E_NOTIMPL;
}
