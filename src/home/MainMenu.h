// The home screen's menu. Only the play button is wired so far: the collection, gift, power-up and
// settings buttons come with the rest of the home screen.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace sw {

class MainMenu : public Component {
public:
    static void fields(Fields<MainMenu>&) {}

    // Button sound, then the play scene behind the fader.
    void OnPlayClick();
};

}  // namespace sw
