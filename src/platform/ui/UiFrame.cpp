#include "platform/ui/UiFrame.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace sw::ui {
namespace {

// Drawing slots per control: sprites and particles placed under a control draw just above it.
constexpr int kOrderStride = 4;

std::optional<render::Rect> intersect(const std::optional<render::Rect>& a, const render::Rect& b) {
    return a ? intersectRects(*a, b) : b;
}

// What the walk reads of an object's components, in one pass over them: the first enabled
// graphic, and the first of each other role (not being removed) that SceneObject::withRole finds.
struct Parts {
    Graphic* graphic = nullptr;
    const Selectable* selectable = nullptr;
    const CanvasGroup* group = nullptr;
    const Mask* mask = nullptr;
    const RectTransform* rect = nullptr;
    const Canvas* canvas = nullptr;
};

Parts partsOf(const SceneObject& o) {
    Parts p;
    for (auto& owned : o.components()) {
        Component* c = owned.get();
        const uint32_t r = c->roleBits();
        if (!r) continue;
        if ((r & role::kGraphic) && !p.graphic && c->enabled()) p.graphic = static_cast<Graphic*>(c);
        if (c->isBeingRemoved()) continue;
        if ((r & role::kSelectable) && !p.selectable) p.selectable = static_cast<const Selectable*>(c);
        if ((r & role::kCanvasGroup) && !p.group) p.group = static_cast<const CanvasGroup*>(c);
        if ((r & role::kMask) && !p.mask) p.mask = static_cast<const Mask*>(c);
        if ((r & role::kRectTransform) && !p.rect) p.rect = static_cast<const RectTransform*>(c);
        if ((r & role::kCanvas) && !p.canvas) p.canvas = static_cast<const Canvas*>(c);
    }
    return p;
}

// Where the walk stands above an object: what its parent passes down.
struct Above {
    Affine toScreen;                     // the parent's local space -> screen, its press punch included
    std::optional<render::Rect> clip;
    GroupState group;
    int shape = -1;
    Vec2 size;                           // the parent's rectangle (zero without a RectTransform)
};

struct Walker {
    UiBatch& batch;
    std::vector<MaskShape>& shapes;
    bool cameraOrder;

    // Rectangles are worked out from the top down, each from its parent's size, as
    // RectTransform::size would find them by climbing to the root canvas for every control.
    void visit(SceneObject* o, const Parts& parts, const Affine& toScreen, Above a, bool walkRoot = false) {
        UiNode n;
        n.obj = o;
        n.graphic = parts.graphic;
        n.toScreen = toScreen;
        if (const Selectable* s = parts.selectable; s && s->enabled() && s->visualScale() != 1.0f)
            n.toScreen = n.toScreen * Affine{s->visualScale(), 0, 0, s->visualScale(), 0, 0};
        if (const CanvasGroup* g = parts.group; g && g->enabled()) {
            if (g->ignoreParentGroups) a.group = {};
            a.group.alpha *= std::clamp(g->alpha(), 0.0f, 1.0f);
            a.group.blocksRaycasts = a.group.blocksRaycasts && g->blocksRaycasts;
        }
        Vec2 size;
        if (const RectTransform* r = parts.rect) {
            size = walkRoot ? r->size() : r->sizeIn(a.size);
            n.rect = r->rectOfSize(size);
            n.hasRect = true;
        }
        n.clip = a.clip;
        n.alpha = a.group.alpha;
        n.blocksRaycasts = a.group.blocksRaycasts;
        n.layer = batch.layer;
        n.order = cameraOrder ? batch.order : int(batch.nodes.size()) * kOrderStride;
        n.shape = a.shape;
        if (const Mask* m = parts.mask; m && m->enabled()) {
            n.drawGraphic = m->showMaskGraphic;
            a.clip = intersect(a.clip, screenBounds(n.toScreen, n.rect));
            if (n.graphic && (n.graphic->roleBits() & role::kImage))
                if (const Image* img = static_cast<const Image*>(n.graphic); img->sprite) {
                    a.shape = int(shapes.size());
                    shapes.push_back({img->sprite.path, n.toScreen, n.hasRect ? n.rect : img->drawRect()});
                }
        }
        a.toScreen = n.toScreen;
        a.size = size;
        batch.nodes.push_back(n);
        children(o, a);
    }

    void children(SceneObject* o, const Above& a) {
        for (SceneObject* ch : o->children()) {
            if (!ch->activeSelf() || ch->isBeingRemoved()) continue;
            const Parts parts = partsOf(*ch);
            if (const Canvas* c = parts.canvas; c && c->enabled() && c->overrideSorting) continue;
            if (parts.rect) parts.rect->ensurePlaced();
            visit(ch, parts, a.toScreen * ch->localMatrix(), a);
        }
    }

    // A sorting root asks its own size once (the screen's for a root canvas, its parent's share
    // for a nested one); everything below works from it.
    void root(SceneObject* o, const Affine& toScreen, GroupState group) {
        Above a;
        a.group = group;
        visit(o, partsOf(*o), toScreen, a, true);
    }
};

}  // namespace

render::Rect intersectRects(const render::Rect& a, const render::Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

render::Rect screenBounds(const Affine& m, const render::Rect& r) {
    Vec2 p[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.w, r.y}), m.apply({r.x, r.y + r.h}), m.apply({r.x + r.w, r.y + r.h})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

const UiNode* UiFrame::find(const SceneObject* obj) const {
    for (const UiBatch& b : batches)
        for (const UiNode& n : b.nodes)
            if (n.obj == obj) return &n;
    return nullptr;
}

void buildFrame(UiFrame& f) {
    // The batches and their node lists are kept from walk to walk (moved aside and taken back in
    // the same order, so each canvas gets back the list sized for it), so a steady frame reuses
    // their storage.
    for (auto b = f.batches.rbegin(); b != f.batches.rend(); ++b) f.spare.push_back(std::move(*b));
    f.batches.clear();
    f.shapes.clear();
    struct Root {
        Canvas* c;
        int layer, order;
    };
    // Canvases come and go rarely; their roots are sorted again each walk, into kept storage.
    static std::vector<Root> roots;
    roots.clear();
    for (Canvas* c : liveCanvases())
        if (c->isLive() && c->isSortingRoot()) roots.push_back({c, c->drawLayer(), c->drawsWithCamera() ? c->sortingOrder : 0});
    // Creation order breaks ties (the canvas list is in that order), so a plain sort keeps it.
    std::sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.c->serial() < b.c->serial();
    });
    for (const Root& r : roots) {
        SceneObject* o = r.c->gameObject();
        if (f.spare.empty()) {
            f.batches.emplace_back();
        } else {
            f.batches.push_back(std::move(f.spare.back()));
            f.spare.pop_back();
        }
        UiBatch& b = f.batches.back();
        b.nodes.clear();
        b.canvas = r.c;
        b.layer = r.layer;
        b.order = r.order;
        Affine toScreen;
        screenMatrixOf(*o, toScreen);
        GroupState group = o->parent() ? groupStateOf(*o->parent()) : GroupState{};
        Walker w{b, f.shapes, r.c->drawsWithCamera()};
        w.root(o, toScreen, group);
    }
}

UiFrame buildFrame() {
    UiFrame f;
    buildFrame(f);
    return f;
}

SceneObject* raycast(const UiFrame& f, Vec2 screen) {
    for (auto b = f.batches.rbegin(); b != f.batches.rend(); ++b)
        for (auto n = b->nodes.rbegin(); n != b->nodes.rend(); ++n) {
            const Graphic* g = n->graphic;
            if (!g || !g->raycastTarget || !g->isLive() || !n->blocksRaycasts) continue;
            if (n->clip && !n->clip->contains(screen)) continue;
            if (g->hits(n->toScreen.inverse().apply(screen))) return n->obj;
        }
    return nullptr;
}

bool tapReaches(const UiFrame& f, const SceneObject& obj, Vec2 screen) {
    const SceneObject* hit = raycast(f, screen);
    return hit && (hit == &obj || hit->isChildOf(&obj) || obj.isChildOf(hit));
}

}  // namespace sw::ui
