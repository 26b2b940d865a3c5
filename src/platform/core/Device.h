// Device services: vibration, links, screen and background behaviour, quit, frame rate.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace sw::device {

void vibrate();
// Opens http(s) links and the store's own scheme (see setAllowedSchemes); anything else is refused
// with a warning. Never passes the address through a shell. Returns whether it was handed on.
bool openUrl(const std::string& url);
void setAllowedSchemes(std::vector<std::string> schemes);
// Links opened so far in this run (headless runs and tests read it).
const std::vector<std::string>& openedUrls();

void setTargetFrameRate(int fps);
int targetFrameRate();
void setScreenNeverSleeps(bool on);
bool screenNeverSleeps();
void setRunInBackground(bool on);
bool runInBackground();

// Ends the app at the end of the current frame with this exit code.
void quit(int exitCode = 0);
bool quitRequested();
int exitCode();
void resetQuit();

// Handlers asked when the user wants to close the app; any false answer keeps it open.
int addQuitRequestHandler(std::function<bool()> handler);
void removeQuitRequestHandler(int id);
// The window's close button: asks every handler, quits when all agree.
bool requestQuit();

// Whether the app has the focus: the window's focus events (a share sheet or another window in
// front takes it away); headless runs always have it. The game keeps running without it.
bool hasFocus();
// Handlers hear every change, with the new state, on the frame thread.
int addFocusHandler(std::function<void(bool)> handler);
void removeFocusHandler(int id);
// The window layer (and tests) report a change; the same state again tells nobody.
void setFocus(bool focused);

// Backends (the window layer) install these.
struct Backend {
    std::function<void()> vibrate;
    std::function<bool(const std::string&)> openUrl;
    std::function<void(bool)> screenNeverSleeps;
};
void setBackend(Backend backend);

}  // namespace sw::device
