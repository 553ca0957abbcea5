#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <unordered_map>

namespace UI {

// Answers one message: (wParam, lParam, message number) -> result.
using MessageHandler = std::function<LRESULT(WPARAM, LPARAM, UINT)>;
// Runs one command identifier or one control notification code.
using CommandHandler = std::function<void()>;

// One handler per key; assigning to a present key replaces its handler.
using MessageMap = std::unordered_map<UINT, MessageHandler>;
// Keys are command identifiers or notification codes, both below 65536.
using CommandMap = std::unordered_map<std::uint32_t, CommandHandler>;

// Runs the observer of the message (its result ignored), then the handler,
// whose answer goes to result. False, leaving result alone, when there is no
// handler. Both run from copies, so that they may replace map entries, their
// own included, while they run.
bool runHandlers(const MessageMap& observers, const MessageMap& handlers, UINT message, WPARAM wParam, LPARAM lParam,
                 LRESULT& result);

// Binds a member that does not need the message number.
template <class Object, class Owner>
MessageHandler messageHandler(Object* object, LRESULT (Owner::*member)(WPARAM, LPARAM))
{
    return [object, member](WPARAM wParam, LPARAM lParam, UINT) { return (object->*member)(wParam, lParam); };
}

// Binds a member that serves several messages and tells them apart by number.
template <class Object, class Owner>
MessageHandler messageHandler(Object* object, LRESULT (Owner::*member)(WPARAM, LPARAM, UINT))
{
    return [object, member](WPARAM wParam, LPARAM lParam, UINT message) {
        return (object->*member)(wParam, lParam, message);
    };
}

template <class Object, class Owner>
CommandHandler commandHandler(Object* object, void (Owner::*member)())
{
    return [object, member] { (object->*member)(); };
}

}
