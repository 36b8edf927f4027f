/*
 * Keeps colours and floats as short lists searched from the front by name: an existing property is
 * overwritten where it stands and a new one goes to the end. Colours also carry a parallel list of
 * numbers, drawn from one name table that all materials share. SetColor keeps those two lists in
 * step, and FindColor depends on it to turn a position in one into an entry of the other.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
template <class V>
auto FindProperty(std::vector<std::pair<std::string, V>>& list, std::string_view property) {
    return std::find_if(list.begin(), list.end(),
                        [&](const auto& p) { return p.first == property; });
}
template <class V>
auto FindProperty(const std::vector<std::pair<std::string, V>>& list, std::string_view property) {
    return std::find_if(list.begin(), list.end(),
                        [&](const auto& p) { return p.first == property; });
}
void WarnMissing(const std::string& material, const char* kind, std::string_view property) {
    Log::Warning("Material '" + material + "' has no " + kind + " property '" +
                 std::string(property) + "'");
}
}  // namespace

bool Material::HasProperty(std::string_view property) const {
    return FindProperty(colors_, property) != colors_.end() ||
           FindProperty(floats_, property) != floats_.end();
}

Color Material::GetColor(std::string_view property) const {
    auto it = FindProperty(colors_, property);
    if (it != colors_.end()) return it->second;
    WarnMissing(name, "colour", property);
    return Color::clear();
}

void Material::SetColor(std::string_view property, Color c) {
    auto it = FindProperty(colors_, property);
    if (it != colors_.end()) {
        it->second = c;
    } else {
        colors_.emplace_back(std::string(property), c);
        colorIds_.push_back(PropertyToId(property));
    }
}

namespace {
// Property names, numbered as first asked for; a handful of names in a game.
std::vector<std::string>& PropertyNames() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

// The number is the name's position in the table. Names are only ever appended, so a number stays
// good once given. Asking about an unknown name adds it, even if no material has such a property.
Material::PropertyId Material::PropertyToId(std::string_view property) {
    std::vector<std::string>& names = PropertyNames();
    auto it = std::find(names.begin(), names.end(), property);
    // Inserting may move the whole table, so the iterator is taken from insert's result.
    if (it == names.end()) it = names.insert(names.end(), std::string(property));
    return static_cast<PropertyId>(it - names.begin());
}

// A number that was never given out, negative ones included, makes at() throw std::out_of_range.
const std::string& Material::PropertyName(PropertyId property) {
    return PropertyNames().at(static_cast<size_t>(property));
}

// If colorIds_ is {0, 3}, number 3 is found at position 1 and gives colors_[1]. The pointer holds
// until SetColor adds another colour, which may move the list.
const Color* Material::FindColor(PropertyId property) const {
    auto it = std::find(colorIds_.begin(), colorIds_.end(), property);
    return it == colorIds_.end() ? nullptr
                                 : &colors_[static_cast<size_t>(it - colorIds_.begin())].second;
}

float Material::GetFloat(std::string_view property) const {
    auto it = FindProperty(floats_, property);
    if (it != floats_.end()) return it->second;
    WarnMissing(name, "float", property);
    return 0.0f;
}

void Material::SetFloat(std::string_view property, float value) {
    auto it = FindProperty(floats_, property);
    if (it != floats_.end())
        it->second = value;
    else
        floats_.emplace_back(std::string(property), value);
}

Material MaterialAsset::Instantiate() const {
    Material m(name, baseColor);
    if (emission) m.SetColor(Material::EmissionColor, emissionColor);
    return m;
}

}  // namespace engine
