// How a surface is drawn: a material is a small value holding named colour properties
// ("_BaseColor", "_EmissionColor", ...) and named float properties. Renderers own their material
// instances, so changing one renderer's colour never shows on another.
//
// MaterialAsset is the authored, shared form: content sets its colours, and every renderer that
// uses it starts from a copy.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Math.h"

namespace engine {

class Material {
public:
    static constexpr std::string_view BaseColor = "_BaseColor";
    static constexpr std::string_view EmissionColor = "_EmissionColor";

    // A material with "_BaseColor" white.
    Material() { SetColor(BaseColor, Color::white()); }
    explicit Material(std::string materialName, Color baseColor = Color::white())
        : name(std::move(materialName)) {
        SetColor(BaseColor, baseColor);
    }

    std::string name;

    // Whether a colour or float property of that name exists.
    [[nodiscard]] bool HasProperty(std::string_view property) const;

    // The colour property; a missing one logs a warning and reads as clear (0, 0, 0, 0).
    [[nodiscard]] Color GetColor(std::string_view property) const;
    // Sets the colour property, adding it when missing.
    void SetColor(std::string_view property, Color c);
    // A colour property's number, the same in every material of the process: looking a property
    // up by it compares numbers, not names (a renderer resolves the ones it reads once).
    using PropertyId = int;
    [[nodiscard]] static PropertyId PropertyToId(std::string_view property);
    // The colour property of that number; nullptr when the material has none.
    [[nodiscard]] const Color* FindColor(PropertyId property) const;
    // The same, to write in place (animation tracks, every frame).
    [[nodiscard]] Color* FindColor(PropertyId property) {
        return const_cast<Color*>(std::as_const(*this).FindColor(property));
    }
    // The name PropertyToId numbered.
    [[nodiscard]] static const std::string& PropertyName(PropertyId property);

    // The main colour ("_BaseColor").
    [[nodiscard]] Color color() const { return GetColor(BaseColor); }
    void SetColor(Color c) { SetColor(BaseColor, c); }

    // The float property; a missing one logs a warning and reads as 0.
    [[nodiscard]] float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);

    // Every property, in the order they were first set (for the renderer).
    const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }
    const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }

    bool operator==(const Material&) const = default;

private:
    std::vector<std::pair<std::string, Color>> colors_;
    // colors_'s property numbers, in the same order.
    std::vector<PropertyId> colorIds_;
    std::vector<std::pair<std::string, float>> floats_;
};

class MaterialAsset : public Asset {
public:
    Color baseColor = Color::white();
    // Without emission the material has no "_EmissionColor" property at all.
    bool emission = false;
    Color emissionColor = Color::black();

    // A fresh instance named after the asset.
    [[nodiscard]] Material Instantiate() const;
};

}  // namespace engine
