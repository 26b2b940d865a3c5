#include "platform/ui/UiFrame.h"

#include <algorithm>
#include <cstring>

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
    int node = -1;                       // the parent's node
};

// The press punch a control draws with (1: none).
float punchOf(const Selectable* s) { return s && s->enabled() && s->visualScale() != 1.0f ? s->visualScale() : 1.0f; }

// The mask's picture, when it has one.
const Image* maskImageOf(const Graphic* g) {
    if (!g || !(g->roleBits() & role::kImage)) return nullptr;
    const Image* img = static_cast<const Image*>(g);
    return img->sprite ? img : nullptr;
}

struct Walker {
    UiBatch& batch;
    Vec2 rootSize;                       // the walk root's rectangle (zero without one)

    // Rectangles are worked out from the top down, each from its parent's size, as
    // RectTransform::size would find them by climbing to the root canvas for every control.
    void visit(SceneObject* o, const Parts& parts, const Affine& toScreen, Above a, bool walkRoot = false) {
        UiNode n;
        UiNodeKey k;
        k.pose = o->poseVersion();
        k.local = o->localMatrix();
        k.structure = o->structureVersion();
        k.parent = a.node;
        k.rect = parts.rect;
        k.selectable = parts.selectable;
        if (!walkRoot) k.canvas = parts.canvas;
        n.obj = o;
        n.graphic = parts.graphic;
        n.toScreen = toScreen;
        k.scale = punchOf(parts.selectable);
        if (k.scale != 1.0f) n.toScreen = n.toScreen * Affine{k.scale, 0, 0, k.scale, 0, 0};
        k.group = parts.group;
        if (const CanvasGroup* g = parts.group; g && g->enabled()) {
            k.groupOn = true;
            k.ignoreParentGroups = g->ignoreParentGroups;
            k.groupAlpha = g->alpha();
            k.groupBlocks = g->blocksRaycasts;
            if (g->ignoreParentGroups) a.group = {};
            a.group.alpha *= std::clamp(g->alpha(), 0.0f, 1.0f);
            a.group.blocksRaycasts = a.group.blocksRaycasts && g->blocksRaycasts;
        }
        Vec2 size;
        if (const RectTransform* r = parts.rect) {
            size = walkRoot ? rootSize : r->sizeIn(a.size);
            n.rect = r->rectOfSize(size);
            n.hasRect = true;
        }
        n.clip = a.clip;
        n.alpha = a.group.alpha;
        n.blocksRaycasts = a.group.blocksRaycasts;
        n.layer = batch.layer;
        n.order = batch.cameraOrder ? batch.order : int(batch.nodes.size()) * kOrderStride;
        n.shape = a.shape;
        k.mask = parts.mask;
        if (const Mask* m = parts.mask; m && m->enabled()) {
            k.maskOn = true;
            n.drawGraphic = m->showMaskGraphic;
            a.clip = intersect(a.clip, screenBounds(n.toScreen, n.rect));
            if (const Image* img = maskImageOf(n.graphic)) {
                k.maskImage = img;
                k.madeShape = a.shape = int(batch.shapes.size());
                batch.shapes.push_back({img->sprite.path, n.toScreen, n.hasRect ? n.rect : img->drawRect()});
            }
        }
        a.toScreen = n.toScreen;
        a.size = size;
        a.node = int(batch.nodes.size());
        batch.nodes.push_back(n);
        batch.keys.push_back(k);
        children(o, a);
    }

    void children(SceneObject* o, const Above& a) {
        for (SceneObject* ch : o->children()) {
            if (!ch->activeSelf() || ch->isBeingRemoved()) continue;
            const Parts parts = partsOf(*ch);
            if (const Canvas* c = parts.canvas; c && c->enabled() && c->overrideSorting) {
                batch.skipped.push_back(c);
                continue;
            }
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

template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

struct Root {
    Canvas* c;
    int layer, order;
    bool root;                           // a root canvas (not one nested that sorts on its own)
};

// Whether a batch walked earlier is what a walk would give now. The nodes are checked in
// hierarchy order and the check stops at the first change: an object still listed under an
// unchanged parent is still there, so no node is read after its object could have gone.
bool holds(UiBatch& b, const Root& r, const Affine& toScreen, const GroupState& group, Vec2 rootSize) {
    if (b.serial != r.c->serial() || b.layer != r.layer || b.order != r.order || b.cameraOrder != r.c->drawsWithCamera())
        return false;
    if (b.nodes.empty() || !sameBits(b.rootToScreen, toScreen) || !sameBits(b.rootGroup.alpha, group.alpha) ||
        b.rootGroup.blocksRaycasts != group.blocksRaycasts)
        return false;
    for (size_t i = 0; i < b.nodes.size(); ++i) {
        const UiNode& n = b.nodes[i];
        UiNodeKey& k = b.keys[i];
        const SceneObject* o = n.obj;
        if (o->structureVersion() != k.structure) return false;
        // The walk root's pose is in the screen matrix it was given. A pose set again to what it
        // was (an animation holding a key) leaves the node as it is.
        if (i > 0 && o->poseVersion() != k.pose) {
            if (!sameBits(o->localMatrix(), k.local)) return false;
            k.pose = o->poseVersion();
        }
        if (const RectTransform* rt = k.rect) {
            Vec2 size;
            if (i == 0) {
                size = rootSize;
            } else if (const UiNode& p = b.nodes[size_t(k.parent)]; p.hasRect) {
                size = rt->sizeIn({p.rect.w, p.rect.h});
            }
            if (!sameBits(rt->rectOfSize(size), n.rect)) return false;
        }
        if (!sameBits(punchOf(k.selectable), k.scale)) return false;
        if (const CanvasGroup* g = k.group) {
            if (g->enabled() != k.groupOn) return false;
            if (k.groupOn && (g->ignoreParentGroups != k.ignoreParentGroups || !sameBits(g->alpha(), k.groupAlpha) ||
                              g->blocksRaycasts != k.groupBlocks))
                return false;
        }
        if (const Mask* m = k.mask) {
            if (m->enabled() != k.maskOn) return false;
            if (k.maskOn) {
                if (m->showMaskGraphic != n.drawGraphic) return false;
                const Image* img = maskImageOf(n.graphic);
                if (img != k.maskImage) return false;
                if (img) {
                    const MaskShape& s = b.shapes[size_t(k.madeShape)];
                    if (img->sprite.path != s.sprite || (!n.hasRect && !sameBits(img->drawRect(), s.rect))) return false;
                }
            }
        }
        if (k.canvas && k.canvas->enabled() && k.canvas->overrideSorting) return false;
    }
    for (const Canvas* c : b.skipped)
        if (!c->enabled() || !c->overrideSorting) return false;
    return true;
}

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
    // Canvases come and go rarely; their roots are sorted again each walk, into kept storage.
    static std::vector<Root> roots;
    roots.clear();
    for (Canvas* c : liveCanvases()) {
        if (!c->isLive()) continue;
        const bool root = c->isRootCanvas();
        if (root || c->overrideSorting) roots.push_back({c, c->drawLayer(), c->drawsWithCamera() ? c->sortingOrder : 0, root});
    }
    // Creation order breaks ties (the canvas list is in that order), so a plain sort keeps it.
    std::sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.c->serial() < b.c->serial();
    });
    const size_t before = f.batches.size();
    // Each canvas keeps its place's batch while the canvases stay the same; batches no canvas
    // needs now are kept aside for their storage, and forget whose they were.
    while (f.batches.size() > roots.size()) {
        f.spare.push_back(std::move(f.batches.back()));
        f.batches.pop_back();
        f.spare.back().serial = 0;
    }
    f.walked = 0;
    for (size_t i = 0; i < roots.size(); ++i) {
        const Root& r = roots[i];
        if (i == f.batches.size()) {
            if (f.spare.empty()) {
                f.batches.emplace_back();
            } else {
                f.batches.push_back(std::move(f.spare.back()));
                f.spare.pop_back();
            }
        }
        UiBatch& b = f.batches[i];
        SceneObject* o = r.c->gameObject();
        const RectTransform* rt = o->withRole<RectTransform>(role::kRectTransform);
        // A root canvas' matrix and size come from its scale alone: read it once, as
        // screenMatrixOf and RectTransform::size would each find it.
        Affine toScreen;
        Vec2 size;
        if (r.root) {
            const float s = r.c->ownScaleFactor();
            toScreen = Canvas::canvasToScreenAt(s) * Affine{};
            if (rt) size = Canvas::canvasSizeAt(s);
        } else {
            screenMatrixOf(*o, toScreen);
            if (rt) size = rt->size();
        }
        GroupState group = o->parent() ? groupStateOf(*o->parent()) : GroupState{};
        if (holds(b, r, toScreen, group, size)) continue;
        ++f.walked;
        b.nodes.clear();
        b.keys.clear();
        b.shapes.clear();
        b.skipped.clear();
        b.canvas = r.c;
        b.serial = r.c->serial();
        b.layer = r.layer;
        b.order = r.order;
        b.cameraOrder = r.c->drawsWithCamera();
        b.rootToScreen = toScreen;
        b.rootGroup = group;
        Walker w{b, size};
        w.root(o, toScreen, group);
    }
    f.held = f.walked == 0 && f.batches.size() == before;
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

void drawFrame(const UiFrame& f, render::DrawList& out) {
    for (const UiBatch& b : f.batches)
        for (const UiNode& n : b.nodes) {
            if (!n.graphic || !n.drawGraphic || !n.graphic->isLive()) continue;
            // Wholly outside its masks: an empty clip would read as no clip at all.
            if (n.clip && (n.clip->w <= 0 || n.clip->h <= 0)) continue;
            const MaskShape* shape = n.shape >= 0 ? &b.shapes[size_t(n.shape)] : nullptr;
            n.graphic->draw({n.toScreen, n.layer, n.order, n.clip, n.alpha, shape, n.hasRect ? &n.rect : nullptr}, out);
        }
}

bool tapReaches(const UiFrame& f, const SceneObject& obj, Vec2 screen) {
    const SceneObject* hit = raycast(f, screen);
    return hit && (hit == &obj || hit->isChildOf(&obj) || obj.isChildOf(hit));
}

}  // namespace sw::ui
