// A strip that slides in with a short text for a while and out again; later messages queue.
#pragma once
#include <deque>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/ui/RectTransform.h"

namespace sw {

class Toast : public Component {
public:
    // A pending message and its seconds on screen.
    struct AToast {
        std::string msg;
        float time = 0;
    };

    // The last created toast.
    static Ref<Toast> instance;

    // Authored.
    // The strip's background; its width follows the text.
    Ref<ui::RectTransform> backgroundTransform;
    // The rectangle that carries the text label.
    Ref<ui::RectTransform> messageTransform;

    // Run time.
    // A message is on screen or sliding out.
    bool isShowing = false;
    std::deque<AToast> queue;

    template <class F>
    static void fields(F& f) {
        f.add("backgroundTransform", &Toast::backgroundTransform).add("messageTransform", &Toast::messageTransform);
    }

    // Posts a message shown for `time` seconds, after those already waiting.
    void ShowMessage(const std::string& msg, float time);
    void Show(const AToast& aToast);
    void Hide();
    void CompleteHiding();
    void ShowOldestToast();
    // The text now; the background's width one frame later, once the text is laid out.
    void SetMessage(const std::string& msg);
    // Shows or hides the visible parts (the direct children); the toast's own object, with its
    // animation controller, stays active.
    void SetEnabled(bool enabled);

    // Seconds the strip takes to slide out.
    static constexpr float kSlideOutTime = 1.0f;
    // Background width beyond the text's preferred width, canvas units.
    static constexpr float kBackgroundPadding = 30.0f;

protected:
    void onCreate() override;

private:
    void setShowParameter(bool on);
};

}  // namespace sw
