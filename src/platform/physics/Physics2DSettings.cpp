// The collision matrix and gravity: the settings asset, layers, the world they configure.
#include "platform/physics/Physics2DBackend.h"

#include <cmath>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/scene/Layers.h"

namespace sw {
namespace physics::backend {

// Gathers every problem instead of stopping at the first, apart from a document that cannot be
// read into the struct. `out` is written only when this call added no problem, so a caller never
// gets a half-read matrix.
bool parseSettings(const Json& doc, const std::string& file, std::vector<std::string>& problems, Matrix& out) {
    // The caller's list may already hold entries, so success is judged by growth, not by
    // emptiness.
    size_t before = problems.size();
    PhysicsSettings s;
    std::string err;
    if (!fromJson(doc, s, err, file)) {
        problems.push_back(file + ": " + err);
        return false;
    }
    const auto& names = layers::all();
    if (!s.layers.empty() && s.layers != names)
        problems.push_back(file + ": layers: the list differs from the game's layers (" + std::to_string(names.size()) + " names)");
    if (int(names.size()) > Physics2D::kMaxLayers)
        problems.push_back(file + ": layers: at most " + std::to_string(Physics2D::kMaxLayers) + " layers");
    for (size_t i = 0; i < s.layers.size(); ++i) {
        if (s.layers[i].empty()) problems.push_back(file + ": layers[" + std::to_string(i) + "]: empty name");
        for (size_t j = 0; j < i; ++j)
            if (s.layers[j] == s.layers[i]) problems.push_back(file + ": layers: \"" + s.layers[i] + "\" twice");
    }
    if (!std::isfinite(s.gravity.x) || !std::isfinite(s.gravity.y)) problems.push_back(file + ": gravity: not a number");

    Matrix m;
    m.gravity = s.gravity;
    // Tells an authored row from an untouched one, whose bits are all ones by default.
    std::array<bool, Physics2D::kMaxLayers> hasRow{};
    for (size_t i = 0; i < s.collisions.size(); ++i) {
        const auto& row = s.collisions[i];
        const std::string where = file + ": collisions[" + std::to_string(i) + "]";
        int a = layers::id(row.layer);
        // The id indexes `rows` and `hasRow`, so one outside 0 to 31 must be dropped here.
        if (a < 0 || a >= Physics2D::kMaxLayers) {
            problems.push_back(where + ".layer: unknown layer \"" + row.layer + "\"");
            continue;
        }
        if (hasRow[a]) problems.push_back(where + ".layer: a second row for \"" + row.layer + "\"");
        hasRow[a] = true;
        // Starts from no bits: a row with an empty list collides with nothing, while a missing row
        // collides with everything. Listing layers 0 and 3 gives 1 + 8 = 9.
        uint32_t bits = 0;
        for (const auto& other : row.collidesWith) {
            int b = layers::id(other);
            if (b < 0 || b >= Physics2D::kMaxLayers) problems.push_back(where + ".collidesWith: unknown layer \"" + other + "\"");
            else bits |= 1u << b;
        }
        m.rows[a] = bits;
    }
    // The matrix is symmetric by construction below; an authored one-sided entry is a mistake.
    for (int a = 0; a < Physics2D::kMaxLayers; ++a)
        for (int b = a + 1; b < Physics2D::kMaxLayers; ++b) {
            // With only one row authored there is nothing to contradict: the missing row is all
            // ones, so the authored one decides the pair alone.
            if (!hasRow[a] || !hasRow[b]) continue;
            bool ab = m.rows[a] >> b & 1u, ba = m.rows[b] >> a & 1u;
            if (ab != ba)
                problems.push_back(file + ": collisions: \"" + layers::name(ab ? a : b) + "\" lists \"" +
                                   layers::name(ab ? b : a) + "\" but not the other way round");
        }
    if (problems.size() != before) return false;
    out = m;
    return true;
}

// Box2D keeps the contacts it has already made, so a matrix change reaches touching pairs only
// once their fixtures are flagged to go through the filter again.
void refilterAll() {
    if (!be().world) return;
    for (const auto& cs : be().colliders)
        if (cs->fixture) cs->fixture->Refilter();
}

void ensureSettings() {
    if (be().settingsLoaded) return;
    // Set before loading, so a nested call returns at once and a failed load is not repeated by
    // every query.
    be().settingsLoaded = true;
    Physics2D::loadSettings();
}

b2World& ensureWorld() {
    Backend& B = be();
    // Must come before the world is made, since its constructor takes the loaded gravity.
    ensureSettings();
    if (!B.world) {
        B.world = std::make_unique<b2World>(toB2(B.matrix.gravity));
        B.world->SetContactFilter(&B.filter);
        B.world->SetContactListener(&B.listener);
        B.world->SetDestructionListener(&B.goodbye);
        // Few bodies: sleeping would only hide moves made by game code.
        B.world->SetAllowSleeping(false);
        // Sweeps dynamic bodies against static and kinematic ones: at 40 units/s a body covers 0.5
        // units in a 1/80 s step and could otherwise pass through a thin collider.
        B.world->SetContinuousPhysics(true);
    }
    return *B.world;
}

}  // namespace physics::backend

using namespace physics::backend;

bool Physics2D::applySettings(const Json& doc, const std::string& file, std::vector<std::string>& problems) {
    Backend& B = be();
    // Marks the document as the settings in force, so a later ensureSettings does not load the
    // asset over it.
    B.settingsLoaded = true;
    Matrix m;
    bool ok = parseSettings(doc, file, problems, m);
    // Bad data falls back to the defaults, not to the matrix that was in use before.
    B.matrix = ok ? m : Matrix{};
    if (B.world) B.world->SetGravity(toB2(B.matrix.gravity));
    refilterAll();
    return ok;
}

bool Physics2D::loadSettings(const std::string& assetPath) {
    std::string err;
    const Json* doc = assets::json(assetPath, &err);
    std::vector<std::string> problems;
    bool ok;
    if (!doc) {
        problems.push_back(err);
        be().matrix = Matrix{};
        be().settingsLoaded = true;
        ok = false;
    } else {
        ok = applySettings(*doc, assetPath, problems);
    }
    for (auto& p : problems) log::error(p);
    if (!ok) log::error("physics settings: every layer collides with every layer, gravity (0, -9.81)");
    return ok;
}

int Physics2D::nameToLayer(const std::string& name) {
    int id = layers::id(name);
    if (id < 0) log::warning("unknown physics layer \"" + name + "\"");
    return id;
}

const std::string& Physics2D::layerToName(int layer) { return layers::name(layer); }

void Physics2D::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) {
        log::warning("setLayerCollision: no layer " + std::to_string(a < 0 || a >= kMaxLayers ? a : b));
        return;
    }
    // Load first: a lazy load after this edit would overwrite it.
    ensureSettings();
    auto& rows = be().matrix.rows;
    if (collide) {
        // Both rows change together because layersCollide needs both bits.
        rows[a] |= 1u << b;
        rows[b] |= 1u << a;
    } else {
        rows[a] &= ~(1u << b);
        rows[b] &= ~(1u << a);
    }
    refilterAll();
}

bool Physics2D::layersCollide(int a, int b) {
    if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return false;
    ensureSettings();
    const auto& rows = be().matrix.rows;
    // For layers 2 and 3, row 2 needs bit 3 (value 8) and row 3 needs bit 2 (value 4).
    return (rows[a] >> b & 1u) && (rows[b] >> a & 1u);
}

Vec2 Physics2D::gravity() {
    ensureSettings();
    return be().matrix.gravity;
}

void Physics2D::setGravity(Vec2 g) {
    ensureSettings();
    be().matrix.gravity = g;
    // The world holds its own copy of gravity; one made later takes it from the matrix.
    if (be().world) be().world->SetGravity(toB2(g));
}

}  // namespace sw
