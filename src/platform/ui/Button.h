// A pressable button: a tap (press and release over it) runs its click listeners.
#pragma once
#include <string>
#include <vector>

#include "platform/input/Keys.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace sw::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    // Authored as "onClick": methods to call on every click, after the listeners added in code.
    std::vector<ActionBinding> clickActions;
    // Click on the press instead of the release (a fire button answers at once).
    bool fireOnPress = false;
    // Key names ("Space", "Enter") that click it too while it can be pressed.
    std::vector<std::string> keys;

    // Listeners added in code; add returns an id for remove, removeAll clears them.
    Event<> onClick;

    static void fields(Fields<Button>& f);

    // A click as a tap would make it: nothing when not interactable.
    void click();
    void submit() override { click(); }

    void onPointerDown(const PointerEventData& e) override;
    void onPointerClick(const PointerEventData& e) override;

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    struct Bound {
        Ref<Component> target;
        actions::Call call;
    };
    std::vector<Bound> bound_;
    // The keys as codes, read again whenever `keys` differs from the names they were read from.
    const std::vector<input::Key>& keyCodes();
    std::vector<std::string> keyNames_;
    std::vector<input::Key> keyCodes_;
};

}  // namespace sw::ui
