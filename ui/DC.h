#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <type_traits>

namespace UI {

// A device context held for one drawing job. The saving form records the
// DC's state on acquisition; its last holder restores that state and then
// releases the DC the way its kind requires, each exactly once. Copies share
// that duty. The borrowing form does neither.
class DC {
public:
    // Saves the state of a DC the system lends for a drawing request.
    explicit DC(HDC hdc);
    virtual ~DC() = default;

    // For colour queries (WM_CTLCOLOR*), whose colours must stay set on the
    // DC after the handler returns.
    static DC borrow(HDC hdc);

    HDC handle() const;

protected:
    // How a kind gives its DC back, after the state has been restored.
    using Release = std::function<void(HDC)>;

    DC(HDC hdc, Release release);

    // The DC a kind acquired, or the raised failure when it got none.
    static HDC acquired(HDC hdc, const wchar_t* failure);

private:
    struct Borrowed {};
    DC(HDC hdc, Borrowed);

    HDC hdc = nullptr;
    int savedState = 0;
    std::shared_ptr<std::remove_pointer_t<HDC>> lease;
};

}
