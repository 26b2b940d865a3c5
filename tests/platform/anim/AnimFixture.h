// Shared by the animation tests: a stand-in sprite component and a scratch asset folder.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/anim/SpriteTarget.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Tween.h"

namespace animtest {

// Draws nothing; remembers what the animations set.
class FakeSprite : public sw::Component, public sw::ISpriteTarget, public sw::IAlpha {
public:
    sw::SpriteRef picture;
    float opacity = 1;
    sw::Vec2 size{0, 0};
    int order = -1;

    static void fields(sw::Fields<FakeSprite>& f) { f.add("sprite", &FakeSprite::picture); }
    sw::SpriteRef sprite() const override { return picture; }
    void setSprite(const sw::SpriteRef& s) override { picture = s; }
    void setSpriteSize(sw::Vec2 s) override { size = s; }
    void setSpriteOrder(int o) override { order = o; }
    float alpha() const override { return opacity; }
    void setAlpha(float a) override { opacity = a; }
};

// A sprite component known only by its authored fields, as the engine's sprite components are.
class FieldSprite : public sw::Component {
public:
    sw::SpriteRef sprite;
    sw::Vec2 size{0, 0};
    int sortingOrder = 0;

    static void fields(sw::Fields<FieldSprite>& f) {
        f.add("sprite", &FieldSprite::sprite).add("size", &FieldSprite::size).add("sortingOrder", &FieldSprite::sortingOrder);
    }
};

// Each case's document must fail to parse with an error that contains the case's text.
struct BadDoc {
    const char* doc;
    const char* error;
};
template <class Data, size_t N>
void expectParseErrors(bool (*parse)(const nlohmann::json&, Data&, std::string&), const BadDoc (&cases)[N]) {
    for (const BadDoc& c : cases) {
        Data data;
        std::string err;
        EXPECT_FALSE(parse(nlohmann::json::parse(c.doc), data, err)) << c.doc;
        EXPECT_NE(err.find(c.error), std::string::npos) << "got \"" << err << "\" for " << c.doc;
    }
}

// Each test gets an asset folder of its own; put() writes "<path>.json" into it.
class AnimTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void put(const std::string& path, const std::string& json);
    std::filesystem::path dir_;
};

}  // namespace animtest
