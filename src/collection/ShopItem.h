// One knife tile of the collection screen: the knife's picture or locked silhouette, the selection
// frame, and the tap that previews, equips, and on the framed equipped knife closes the screen.
#pragma once
#include "collection/ShopItemConfig.h"
#include "platform/core/Math.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Template.h"
#include "platform/ui/Image.h"

namespace sw {

class Knife;
class KnifeShop;

class ShopItem : public Component {
public:
    // Authored on the tile template.
    Ref<ui::Image> bgImage;
    // The knife's picture; it carries a mask, and its first child is the overlay that the mask
    // clips to the knife's outline while the knife is locked.
    Ref<ui::Image> knifeImage;
    ObjRef selectIamge;
    Color unlockKnifeBGColor = Color::white();
    Color lockKnifeBGColor = Color::white();
    Color unlockKnifeColor = Color::white();
    Color lockKnifeColor = Color::white();
    ClipRef unlockKnifesfx;
    ClipRef lockKnifesfx;
    ClipRef confirmKnifeSfx;

    // Set by setup.
    Ref<KnifeShop> shopRef;
    TemplateRef<Knife> knifeRef;

    static void fields(Fields<ShopItem>& f);

    // The knife this tile stands for (looked up in the catalogue each time, so a tile never holds
    // on to a catalogue that was loaded again); null before setup.
    ShopItemConfig* config() const;
    int page() const { return page_; }

    void setup(int iShop, int iKnife, KnifeShop* shop);
    void UpdateUIColor();
    void OnClick();

    // Gives a knife picture its sprite's proportions at its authored height, so that a wide
    // knife is not squeezed and its locked silhouette matches its picture.
    static void fitPicture(ui::Image& image);

    // The knife's unlocked flag; writing true saves the catalogue at once.
    bool KnifeUnlock() const;
    void setKnifeUnlock(bool value);
    // Whether the selection frame shows; framing a tile takes the frame off the one framed before.
    bool selected() const;
    void setSelected(bool value);

private:
    int page_ = -1;
    int knife_ = -1;
    // The look last applied: a change from locked to unlocked plays the unlock pop.
    int shownUnlocked_ = -1;
};

}  // namespace sw
