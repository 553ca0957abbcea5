/*
 * Dispatches one message to an optional observer and then to its handler, each looked up by
 * message number; the observer runs even when no handler exists.
 */
#include "ui/Handlers.h"

namespace UI {

bool runHandlers(const MessageMap& observers, const MessageMap& handlers, UINT message, WPARAM wParam, LPARAM lParam,
                 LRESULT& result)
{
    if (auto observer = observers.find(message); observer != observers.end()) {
        MessageHandler(observer->second)(wParam, lParam, message);
    }
    auto handler = handlers.find(message);
    if (handler == handlers.end()) {
        return false;
    }
    result = MessageHandler(handler->second)(wParam, lParam, message);
    return true;
}

}
