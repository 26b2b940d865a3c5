#include "platform/window/Window.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/window/WindowBackend.h"

namespace sw::window {
namespace {
struct Handler {
    int id;
    EventHandler fn;
};
std::vector<Handler> g_handlers;
int g_nextHandler = 1;
}  // namespace

int addEventHandler(EventHandler handler) {
    g_handlers.push_back({g_nextHandler, std::move(handler)});
    return g_nextHandler++;
}

void removeEventHandler(int id) {
    std::erase_if(g_handlers, [id](const Handler& h) { return h.id == id; });
}

void dispatch(const SDL_Event& e) {
    auto copy = g_handlers;  // a handler may add or remove handlers
    for (auto& h : copy)
        if (h.fn) h.fn(e);
}

}  // namespace sw::window
