/*
 * Keeps the process-wide device settings in one function-local state and forwards vibration, links
 * and the stay-awake switch to callbacks a window layer installs with setBackend. Where a callback
 * is not set, vibration and links are only logged. Quitting and focus are plain flags here:
 * handlers registered by id are asked or told, and other code polls the result.
 */
#include "platform/core/Device.h"

#include <map>

#include "platform/core/Log.h"

namespace sw::device {
namespace {
struct State {
    Backend backend;
    std::vector<std::string> schemes{"http", "https"};
    std::vector<std::string> opened;
    int fps = 60;
    bool neverSleep = false, background = false, quit = false;
    int exitCode = 0;
    // Shared by both handler maps, so an id is never used in both; ids grow, so the maps iterate
    // in the order handlers were added.
    int nextId = 1;
    std::map<int, std::function<bool()>> quitHandlers;
    bool focus = true;
    std::map<int, std::function<void(bool)>> focusHandlers;
};
State& s() {
    static State st;
    return st;
}
}  // namespace

void vibrate() {
    if (s().backend.vibrate) s().backend.vibrate();
    else log::info("vibrate");
}

bool openUrl(const std::string& url) {
    auto colon = url.find(':');
    std::string scheme = colon == std::string::npos ? "" : url.substr(0, colon);
    bool allowed = false;
    for (auto& sc : s().schemes) allowed = allowed || sc == scheme;
    // Control characters never belong in a link we hand to the system.
    for (unsigned char ch : url) allowed = allowed && ch >= 0x20 && ch != 0x7f;
    if (!allowed) {
        log::warning("refused to open link with scheme \"" + scheme + "\"");
        return false;
    }
    // Recorded before the backend runs, so a link stays listed even if the backend returns false.
    s().opened.push_back(url);
    if (s().backend.openUrl) return s().backend.openUrl(url);
    log::info("open link " + url);
    return true;
}

void setAllowedSchemes(std::vector<std::string> schemes) { s().schemes = std::move(schemes); }
const std::vector<std::string>& openedUrls() { return s().opened; }

void setTargetFrameRate(int fps) { s().fps = fps > 0 ? fps : 60; }
int targetFrameRate() { return s().fps; }
void setScreenNeverSleeps(bool on) {
    s().neverSleep = on;
    if (s().backend.screenNeverSleeps) s().backend.screenNeverSleeps(on);
}
bool screenNeverSleeps() { return s().neverSleep; }
void setRunInBackground(bool on) { s().background = on; }
bool runInBackground() { return s().background; }

void quit(int code) {
    s().quit = true;
    s().exitCode = code;
}
bool quitRequested() { return s().quit; }
int exitCode() { return s().exitCode; }
void resetQuit() {
    s().quit = false;
    s().exitCode = 0;
}

bool hasFocus() { return s().focus; }

int addFocusHandler(std::function<void(bool)> handler) {
    int id = s().nextId++;
    s().focusHandlers.emplace(id, std::move(handler));
    return id;
}
void removeFocusHandler(int id) { s().focusHandlers.erase(id); }

void setFocus(bool focused) {
    if (focused == s().focus) return;
    // Set before the handlers run, so hasFocus() inside one already gives the new state.
    s().focus = focused;
    auto handlers = s().focusHandlers;  // a handler may remove itself
    for (auto& [id, h] : handlers)
        if (h) h(focused);
}

int addQuitRequestHandler(std::function<bool()> handler) {
    int id = s().nextId++;
    s().quitHandlers.emplace(id, std::move(handler));
    return id;
}
void removeQuitRequestHandler(int id) { s().quitHandlers.erase(id); }

bool requestQuit() {
    auto handlers = s().quitHandlers;
    bool ok = true;
    // h() stands left of && so that every handler is asked even after one has refused.
    for (auto& [id, h] : handlers) ok = h() && ok;
    if (ok) quit(0);
    return ok;
}

void setBackend(Backend backend) { s().backend = std::move(backend); }

}  // namespace sw::device
