/*
 * Builds a fixed scene in code: track, runner with dog, gates, coins, effects, camera and HUD.
 * BuildPreviewLevel runs once from top to bottom, and the Builder helpers create the repeated
 * kinds of object. Parents are made before their children, because a child takes its parent's
 * transform when it is created. The track runs along positive z, x goes across it, and y = 0 is
 * the height the runner stands at.
 */
#include "app/session/PreviewLevel.h"

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/LineDrawing.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace app {

using engine::Color;
using engine::PrimitiveType;
using engine::Vector2;
using engine::Vector3;

namespace {

// Shorthand for creating an object and setting it up in one call. It keeps a reference to the
// engine, so it must not outlive it.
struct Builder {
    engine::Engine& e;

    // Position, scale and angles are local to `parent`; without a parent they are world values.
    // The object is returned so a caller can change it further, as the coins do.
    engine::SceneObject& Mesh(const std::string& name, PrimitiveType shape, Vector3 at,
                              Vector3 scale, Color color, engine::Transform* parent = nullptr,
                              Vector3 euler = {}) {
        auto& o = e.CreateObject(name, parent);
        o.transform().SetLocalPosition(at);
        o.transform().SetLocalScale(scale);
        o.transform().SetLocalEulerAngles(euler);
        o.AddComponent<engine::MeshRenderer>(shape).material().SetColor(color);
        return o;
    }
    // The text also goes into the object's name, so "+10" becomes "Label +10".
    engine::TextLabel& WorldLabel(const std::string& text, Vector3 at, float size, Color color,
                                  engine::Transform* parent = nullptr) {
        auto& o = e.CreateObject("Label " + text, parent);
        o.transform().SetLocalPosition(at);
        auto& label = o.AddComponent<engine::TextLabel>();
        label.SetText(text);
        label.SetFontSize(size);
        label.SetColor(color);
        return label;
    }
    // Anchors are fractions of the parent's rectangle, from its bottom left corner. `size` is
    // added to the span between them: with anchors 0 to 1 on an axis, a size of 0 fills the
    // parent, and with equal anchors the size is the whole extent.
    engine::RectTransform& Ui(const std::string& name, engine::SceneObject& parent,
                              Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                              Vector2 size) {
        auto& o = e.CreateObject(name, &parent.transform());
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.SetAnchors(anchorMin, anchorMax);
        rt.SetPivot(pivot);
        rt.SetAnchoredPosition(position);
        rt.SetSizeDelta(size);
        return rt;
    }
};

}  // namespace

void BuildPreviewLevel(engine::Engine& e) {
    Builder b{e};
    const Color road{0.93f, 0.85f, 0.72f}, rail{0.98f, 0.55f, 0.35f}, grass{0.45f, 0.78f, 0.45f};
    b.Mesh("Ground", PrimitiveType::Plane, {0, -0.6f, 100}, {30, 1, 30}, grass);
    for (int i = 0; i < 20; ++i) {
        // Segment centres run from z = 5 to z = 195, 10 apart. The road pieces are scaled to 9.9
        // and the rails to 9.6, which leaves thin seams between neighbours.
        const float z = static_cast<float>(i) * 10.0f + 5.0f;
        // Odd segments take the road colour and even ones a darker shade, so movement along the
        // track shows.
        b.Mesh("Road " + std::to_string(i), PrimitiveType::Cube, {0, -0.25f, z}, {7, 0.5f, 9.9f},
               i % 2 ? road : Color{0.90f, 0.81f, 0.68f});
        b.Mesh("Rail L" + std::to_string(i), PrimitiveType::Cube, {-3.8f, 0.1f, z},
               {0.5f, 0.5f, 9.6f}, rail);
        b.Mesh("Rail R" + std::to_string(i), PrimitiveType::Cube, {3.8f, 0.1f, z},
               {0.5f, 0.5f, 9.6f}, rail);
    }

    // The runner and its dog.
    auto& runner = e.CreateObject("Runner");
    // The parts below are children with local positions, so moving the runner moves them too, the
    // dog and the number tag included.
    runner.transform().SetPosition({0, 0, 6});
    b.Mesh("Body", PrimitiveType::Capsule, {0, 1.0f, 0}, {0.8f, 0.55f, 0.8f}, {0.25f, 0.45f, 0.95f},
           &runner.transform());
    b.Mesh("Head", PrimitiveType::Sphere, {0, 1.95f, 0}, {0.6f, 0.6f, 0.6f}, {1.0f, 0.82f, 0.66f},
           &runner.transform());
    auto& dog = e.CreateObject("Dog", &runner.transform());
    // Beside the runner and slightly ahead: local 1.1, 0, 0.3 is 1.1, 0, 6.3 in the world. The
    // dog's own parts are placed from there.
    dog.transform().SetLocalPosition({1.1f, 0, 0.3f});
    const Color fur{0.85f, 0.58f, 0.30f};
    // The 90 degrees about x lay the capsule's y axis along z, so the body is level and points
    // down the track.
    b.Mesh("Dog Body", PrimitiveType::Capsule, {0, 0.45f, 0}, {0.45f, 0.35f, 0.45f}, fur,
           &dog.transform(), {90, 0, 0});
    b.Mesh("Dog Head", PrimitiveType::Sphere, {0, 0.75f, 0.45f}, {0.42f, 0.42f, 0.42f}, fur,
           &dog.transform());
    b.Mesh("Dog Ear L", PrimitiveType::Cube, {-0.15f, 0.98f, 0.42f}, {0.1f, 0.2f, 0.12f},
           {0.45f, 0.28f, 0.15f}, &dog.transform());
    b.Mesh("Dog Ear R", PrimitiveType::Cube, {0.15f, 0.98f, 0.42f}, {0.1f, 0.2f, 0.12f},
           {0.45f, 0.28f, 0.15f}, &dog.transform());
    b.WorldLabel("12", {0, 2.7f, 0}, 7, Color::white(), &runner.transform());

    // Pairs of gates: a good one (blue) and a bad one (red), each with its label.
    const char* good[] = {"+10", "x2", "+25", "x3", "+50"};
    // Both arrays are indexed by the pair number, so they need as many entries as the loop below
    // has turns.
    const char* bad[] = {"-5", "÷2", "-20", "-10", "÷3"};
    for (int i = 0; i < 5; ++i) {
        // The pairs stand at z = 20, 42, 64, 86 and 108.
        const float z = 20.0f + static_cast<float>(i) * 22.0f;
        for (int side = 0; side < 2; ++side) {
            // The good side alternates: pair 0 has "+10" on the left and "-5" on the right, pair 1
            // has "÷2" on the left and "x2" on the right.
            const bool isGood = (i + side) % 2 == 0;
            const float x = side == 0 ? -1.8f : 1.8f;
            const Color glass =
                isGood ? Color{0.25f, 0.6f, 1.0f, 0.45f} : Color{1.0f, 0.3f, 0.3f, 0.45f};
            const std::string n = "Gate " + std::to_string(i) + (side ? "R" : "L");
            b.Mesh(n + " Panel", PrimitiveType::Cube, {x, 1.4f, z}, {3.2f, 2.8f, 0.15f}, glass);
            // The posts stand 1.65 either side of the panel's centre, just past its half width of
            // 1.6. For the left gate, centred at -1.8, that is x = -3.45 and -0.15.
            b.Mesh(n + " Post A", PrimitiveType::Cylinder, {x - 1.65f, 1.4f, z},
                   {0.22f, 1.45f, 0.22f}, Color::white());
            b.Mesh(n + " Post B", PrimitiveType::Cylinder, {x + 1.65f, 1.4f, z},
                   {0.22f, 1.45f, 0.22f}, Color::white());
            // Set 0.2 towards the camera, clear of the panel's front face.
            b.WorldLabel(isGood ? good[i] : bad[i], {x, 1.5f, z - 0.2f}, 9, Color::white());
        }
    }
    // Coins to collect, glowing a little.
    for (int i = 0; i < 14; ++i) {
        const float z = 12.0f + static_cast<float>(i) * 7.0f;
        // The lanes repeat as x = -2, 0, 2 while z goes from 12 to 103 in steps of 7. The 90
        // degrees about x stand the flat cylinder on its edge.
        auto& coin = b.Mesh("Coin " + std::to_string(i), PrimitiveType::Cylinder,
                            {(i % 3 - 1) * 2.0f, 0.8f, z}, {0.6f, 0.06f, 0.6f}, {1.0f, 0.8f, 0.2f},
                            nullptr, {90, 30, 0});
        // Mesh adds a MeshRenderer to what it creates, so the pointer needs no check. This sets
        // the emission colour and leaves the base colour from above.
        coin.GetComponent<engine::MeshRenderer>()->material().SetColor(
            engine::Material::EmissionColor, {0.25f, 0.18f, 0.0f});
    }

    // A burst of confetti over the runner, and the trail it leaves.
    auto& burst = e.CreateObject("Confetti");
    burst.transform().SetPosition({0, 2.5f, 9});
    auto& particles = burst.AddComponent<engine::ParticleEffect>();
    particles.playOnAwake = false;
    particles.shape = engine::ParticleEffect::Shape::Sphere;
    particles.shapeRadius = 0.8f;
    particles.startSize = 0.18f;
    particles.startSpeed = 2.5f;
    particles.startColor = {1.0f, 0.9f, 0.3f};
    // Emitted after the shape and start values are set, so that the 40 particles start with them.
    particles.Emit(40);
    auto& trail = e.CreateObject("Trail").AddComponent<engine::LineDrawing>();
    // Runs from the runner's position at z = 6 back to z = 0, a little above the road, and gets
    // narrower and more transparent on the way.
    trail.SetPoints({{0, 0.05f, 6}, {0.3f, 0.05f, 4}, {0.8f, 0.05f, 2}, {1.0f, 0.05f, 0}});
    trail.startColor = {1, 1, 1, 0.8f};
    trail.endColor = {1, 1, 1, 0};
    trail.startWidth = 0.5f;
    trail.endWidth = 0.1f;

    // The camera behind and above the runner, looking down the track.
    auto& cam = e.CreateObject("Main Camera");
    cam.tag = engine::Camera::MainCameraTag;
    // The camera is 9.5 behind the runner. At 24 degrees down from a height of 7.5, the centre of
    // its view meets y = 0 about 16.8 ahead, near z = 13.3.
    cam.transform().SetPosition({0, 7.5f, -3.5f});
    cam.transform().SetEulerAngles({24, 0, 0});
    cam.AddComponent<engine::Camera>().fieldOfView = 55;

    // The HUD: a top bar with the level and the money, a progress bar, a hint at the bottom.
    auto& canvasObject = e.CreateObject("HUD");
    canvasObject.AddComponent<engine::RectTransform>();
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    // A portrait layout; the HUD sizes below are in these units.
    canvas.referenceResolution = {1080, 1920};
    // Stretched across the top edge and 170 high. The pivot at its top makes it hang down from the
    // edge.
    auto& bar = b.Ui("Top Bar", canvasObject, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 170});
    bar.object().AddComponent<engine::Image>().SetColor({0.1f, 0.15f, 0.3f, 0.55f});
    // The left half of the bar with a margin of 40: on a width of 1080 it covers 40 to 540. Money
    // mirrors it, from 540 to 1040.
    auto& level = b.Ui("Level", bar.object(), {0, 0}, {0.5f, 1}, {0, 0.5f}, {40, 0}, {-40, 0});
    auto& levelText = level.object().AddComponent<engine::TextLabel>();
    levelText.SetText("LEVEL 3");
    levelText.SetFontSize(64);
    levelText.SetAlignment(engine::TextLabel::Alignment::Left);
    auto& money = b.Ui("Money", bar.object(), {0.5f, 0}, {1, 1}, {1, 0.5f}, {-40, 0}, {-40, 0});
    auto& moneyText = money.object().AddComponent<engine::TextLabel>();
    moneyText.SetText("$ 1,250");
    moneyText.SetFontSize(64);
    moneyText.SetColor({1.0f, 0.88f, 0.35f});
    moneyText.SetAlignment(engine::TextLabel::Alignment::Right);
    // Starts 200 below the top edge, which leaves 30 under the bar.
    auto& track =
        b.Ui("Progress", canvasObject, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -200}, {700, 36});
    track.object().AddComponent<engine::Image>().SetColor({1, 1, 1, 0.5f});
    // The rectangle covers the whole track; the fill amount decides how much of it is drawn, here
    // 35 percent.
    auto& fill = b.Ui("Fill", track.object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& fillImage = fill.object().AddComponent<engine::Image>();
    fillImage.SetColor({0.3f, 0.85f, 0.4f});
    fillImage.type = engine::Image::Type::Filled;
    fillImage.SetFillAmount(0.35f);
    // Stretched along the bottom edge, with its lower side 120 above it.
    auto& hint = b.Ui("Hint", canvasObject, {0, 0}, {1, 0}, {0.5f, 0}, {0, 120}, {0, 100});
    auto& hintText = hint.object().AddComponent<engine::TextLabel>();
    hintText.SetText("Drag to steer");
    hintText.SetFontSize(56);
}

}  // namespace app
