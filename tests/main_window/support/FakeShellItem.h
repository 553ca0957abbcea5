#pragma once

#include "FakeDialogPlan.h"

#include <shobjidl.h>

// The item a test's own dialog hands out: its file-system path is the
// plan's, in memory from CoTaskMemAlloc as the shell's would be.
class FakeShellItem : public IShellItem {
public:
    explicit FakeShellItem(FakeDialogPlan& dialogPlan);
    virtual ~FakeShellItem();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE BindToHandler(IBindCtx* context, REFGUID handler, REFIID interfaceId,
                                            void** object) override;
    HRESULT STDMETHODCALLTYPE GetParent(IShellItem** parent) override;
    HRESULT STDMETHODCALLTYPE GetDisplayName(SIGDN form, LPWSTR* name) override;
    HRESULT STDMETHODCALLTYPE GetAttributes(SFGAOF mask, SFGAOF* attributes) override;
    HRESULT STDMETHODCALLTYPE Compare(IShellItem* other, SICHINTF hint, int* order) override;

private:
    FakeDialogPlan& plan;
    ULONG references = 1;
};
