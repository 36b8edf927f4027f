// The render registry: its lists follow the drawing components through their lifecycle and keep
// hierarchy order; canvases split what draws in the world from what draws as UI.
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Screen.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/LineDrawing.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using namespace engine;
using testing_support::EngineTest;

namespace {
using Lists = RenderSystem::Lists;

// Keeps the list's order and repeats an object's name once for each of its components in the list,
// so two sprites on A give "A", "A".
template <class T>
std::vector<std::string> Names(const std::vector<T*>& list) {
    std::vector<std::string> out;
    for (const T* c : list) out.push_back(c->object().name);
    return out;
}

// Every object named in every list, "mesh:A" and so on, UI items by canvas: "ui:HUD/Score".
std::vector<std::string> Everything(const Lists& l) {
    std::vector<std::string> out;
    // The parentheses in kind + (":" + n) matter: they make a std::string first, where kind + ":"
    // would try to add two char pointers and not compile.
    auto add = [&](const char* kind, const auto& list) {
        for (const std::string& n : Names(list)) out.push_back(kind + (":" + n));
    };
    // The order of these calls is part of what the tests compare: world kinds come first in this
    // sequence, then UI items canvas by canvas. Expected vectors have to be written in the same
    // order.
    add("mesh", l.meshes);
    add("sprite", l.sprites);
    add("shadow", l.shadows);
    add("particles", l.particles);
    add("line", l.lines);
    add("label", l.worldLabels);
    for (const auto& c : l.canvases)
        for (const auto& item : l.ItemsOf(c)) {
            // An item without an image is taken to carry a label, which is then dereferenced
            // unchecked. The casts give both branches of the conditional one common type,
            // Component.
            const Component* what = item.image ? static_cast<const Component*>(item.image)
                                               : static_cast<const Component*>(item.label);
            out.push_back("ui:" + c.canvas->object().name + "/" + what->object().name);
        }
    return out;
}
}  // namespace

class RenderRegistry : public EngineTest {
protected:
    // Asks the registry again on each call, so a test that changes the scene and calls this once
    // more compares the state after the change.
    const Lists& lists() { return RenderSystem::Of(engine).lists(); }
    std::vector<std::string> everything() { return Everything(lists()); }
    // The rect goes on before the caller adds an image or label, so these elements have one from
    // the moment their drawing component arrives.
    SceneObject& UiElement(const std::string& name, SceneObject& parent) {
        SceneObject& o = Create(name, &parent.transform());
        o.AddComponent<RectTransform>();
        return o;
    }
};

// Each kind of drawing component, added to an object, and the entry it makes.
struct DrawingKind {
    const char* name;
    std::function<void(SceneObject&)> add;
    const char* entry;  // in Everything(), for an object named "it" (UI under canvas "HUD")
};

TEST_F(RenderRegistry, ListsFollowEnableDisableDeactivateAndDestroy) {
    const DrawingKind kinds[] = {
        {"mesh", [](SceneObject& o) { o.AddComponent<MeshRenderer>(); }, "mesh:it"},
        {"sprite", [](SceneObject& o) { o.AddComponent<SpriteRenderer>(); }, "sprite:it"},
        {"shadow", [](SceneObject& o) { o.AddComponent<BlobShadow>(); }, "shadow:it"},
        {"particles", [](SceneObject& o) { o.AddComponent<ParticleEffect>(); }, "particles:it"},
        {"line", [](SceneObject& o) { o.AddComponent<LineDrawing>(); }, "line:it"},
        {"world label", [](SceneObject& o) { o.AddComponent<TextLabel>(); }, "label:it"},
        {"ui image",
         [](SceneObject& o) {
             // The rect is added first so that the drawing component ends up last on the object,
             // where the test picks it up with components().back().
             o.AddComponent<RectTransform>();
             o.AddComponent<Image>();
         },
         "ui:HUD/it"},
        {"ui label",
         [](SceneObject& o) {
             o.AddComponent<RectTransform>();
             o.AddComponent<TextLabel>();
         },
         "ui:HUD/it"},
    };
    const std::vector<std::string> none;
    for (const DrawingKind& k : kinds) {
        SCOPED_TRACE(k.name);
        // The expected entry decides the setup: UI kinds are placed below the HUD canvas, world
        // kinds at the top level, beside a canvas that stays empty and so adds no entry.
        const bool ui = std::string(k.entry).starts_with("ui:");
        SceneObject& hud = Create("HUD");
        hud.AddComponent<Canvas>();
        SceneObject& parent = Create("parent", ui ? &hud.transform() : nullptr);
        SceneObject& it = Create("it", &parent.transform());
        k.add(it);
        // Refers to the drawing component just added, since each add function attaches that one
        // last. The reference must not be used after the Step() that completes its destruction.
        Component& c = *it.components().back();
        const std::vector<std::string> shown{k.entry};
        EXPECT_EQ(everything(), shown);

        c.SetEnabled(false);
        EXPECT_EQ(everything(), none) << "disabled";
        c.SetEnabled(true);
        EXPECT_EQ(everything(), shown) << "enabled again";
        // Switches off the parent rather than the object itself, so the entry has to follow
        // activity inherited through the hierarchy while the component stays enabled.
        parent.SetActive(false);
        EXPECT_EQ(everything(), none) << "parent deactivated";
        parent.SetActive(true);
        EXPECT_EQ(everything(), shown) << "parent active again";
        engine.Destroy(c);
        EXPECT_EQ(everything(), shown) << "destruction waits for the end of the frame";
        Step();
        EXPECT_EQ(everything(), none) << "component destroyed";

        // The object outlived its first component, so a new one can join from it. This time the
        // component goes away with its grandparent-side owner: the parent is destroyed, not the
        // component.
        k.add(it);
        EXPECT_EQ(everything(), shown);
        engine.Destroy(parent);
        Step();
        EXPECT_EQ(everything(), none) << "object destroyed";

        // Created inactive: it joins when first activated.
        SceneObject& late = Create("it", ui ? &hud.transform() : nullptr);
        // Deactivated before the component is added, so the component meets an inactive object
        // from the start, unlike the earlier case where it was already listed.
        late.SetActive(false);
        k.add(late);
        EXPECT_EQ(everything(), none) << "created inactive";
        late.SetActive(true);
        EXPECT_EQ(everything(), shown) << "activated";
        // Immediate destruction leaves nothing pending for the next kind, which creates objects
        // with the same names. An empty canvas has no entry in everything(), so the member count
        // is what shows that nothing stayed registered.
        engine.DestroyImmediate(late);
        engine.DestroyImmediate(hud);
        EXPECT_EQ(RenderSystem::Of(engine).memberCount(), 0u);
    }
}

TEST_F(RenderRegistry, ListsKeepHierarchyOrderAsTheHierarchyChanges) {
    // The explicit reference return type is needed: a deduced one would drop the reference and try
    // to return the object by value.
    auto mesh = [&](const std::string& name, SceneObject* parent = nullptr) -> SceneObject& {
        SceneObject& o = Create(name, parent ? &parent->transform() : nullptr);
        o.AddComponent<MeshRenderer>();
        return o;
    };
    SceneObject& a = mesh("A");
    SceneObject& b = mesh("B");
    mesh("B1", &b);
    SceneObject& c = mesh("C");
    SceneObject& kept = mesh("Kept");
    // Moves Kept to the persistent scene, which is listed after the active one. A1 is created
    // later still but comes before it, because place in the hierarchy counts and not creation
    // time.
    engine.DontDestroyOnLoad(kept);
    SceneObject& a1 = mesh("A1", &a);  // created last, placed under A
    using V = std::vector<std::string>;
    EXPECT_EQ(Names(lists().meshes), (V{"A", "A1", "B", "B1", "C", "Kept"}))
        << "the active scene's objects, parents before children, then the persistent scene's";

    c.transform().SetSiblingIndex(0);
    EXPECT_EQ(Names(lists().meshes), (V{"C", "A", "A1", "B", "B1", "Kept"}));
    // Moving A1 under Kept also takes it across scenes, so its entry goes from just behind A to
    // the very end, behind its new parent.
    a1.transform().SetParent(&kept.transform());
    EXPECT_EQ(Names(lists().meshes), (V{"C", "A", "B", "B1", "Kept", "A1"}));
    // Enabling again puts a renderer back where the hierarchy has it, not last.
    a.GetComponent<MeshRenderer>()->SetEnabled(false);
    a.GetComponent<MeshRenderer>()->SetEnabled(true);
    EXPECT_EQ(Names(lists().meshes), (V{"C", "A", "B", "B1", "Kept", "A1"}));
    // On one object, components keep their order.
    a.AddComponent<SpriteRenderer>();
    // Sprites are added in the order A, B, A, so a list in joining order would read A, B, A. The
    // sorting order of 1 only marks A's second sprite, to tell it from the first at index 1.
    b.AddComponent<SpriteRenderer>();
    a.AddComponent<SpriteRenderer>().sortingOrder = 1;
    EXPECT_EQ(Names(lists().sprites), (V{"A", "A", "B"}));
    EXPECT_EQ(lists().sprites[1]->sortingOrder, 1);
}

TEST_F(RenderRegistry, CanvasesKeepTheirSubtreesOutOfTheWorldAndGroupTheirUi) {
    // HUD: [mesh, label with rect, canvas, mesh]; what comes before the canvas on its own
    // object is not UI only.
    SceneObject& hud = Create("HUD");
    hud.AddComponent<MeshRenderer>();
    hud.AddComponent<RectTransform>();
    hud.AddComponent<TextLabel>();
    Canvas& hudCanvas = hud.AddComponent<Canvas>();
    // This second renderer comes after the canvas on the same object and is left out, which is why
    // "mesh:HUD" is expected once and not twice.
    hud.AddComponent<MeshRenderer>();
    UiElement("Score", hud).AddComponent<TextLabel>();
    Create("Loose", &hud.transform()).AddComponent<TextLabel>();  // no rect: neither
    Create("Model", &hud.transform()).AddComponent<MeshRenderer>();
    SceneObject& panel = UiElement("Panel", hud);
    // The nested canvas gets no group of its own: Icon is expected as "ui:HUD/Icon", between Score
    // and After, where the hierarchy places it.
    Canvas& nested = panel.AddComponent<Canvas>();
    UiElement("Icon", panel).AddComponent<Image>();
    UiElement("After", hud).AddComponent<Image>();
    Create("Sign").AddComponent<TextLabel>();
    Create("Floor").AddComponent<MeshRenderer>();
    SceneObject& menu = Create("Menu");
    Canvas& menuCanvas = menu.AddComponent<Canvas>();
    UiElement("Play", menu).AddComponent<Image>();

    using V = std::vector<std::string>;
    // Missing on purpose are HUD's second mesh, Loose and Model: all three lie within the canvas
    // without being UI items.
    const V all{"mesh:HUD",     "mesh:Floor",  "label:Sign",   "ui:HUD/HUD",
                "ui:HUD/Score", "ui:HUD/Icon", "ui:HUD/After", "ui:Menu/Play"};
    EXPECT_EQ(everything(), all);
    // Stops the test here if the count is wrong, since the next lines index both entries.
    ASSERT_EQ(lists().canvases.size(), 2u) << "the nested canvas draws with its root";
    EXPECT_EQ(lists().canvases[0].canvas, &hudCanvas);
    EXPECT_EQ(lists().canvases[1].canvas, &menuCanvas);

    nested.SetEnabled(false);
    EXPECT_EQ(everything(), (V{"mesh:HUD", "mesh:Floor", "label:Sign", "ui:HUD/HUD", "ui:HUD/Score",
                               "ui:HUD/After", "ui:Menu/Play"}))
        << "a disabled nested canvas hides its subtree";
    nested.SetEnabled(true);
    EXPECT_EQ(everything(), all);

    // A disabled root canvas still keeps its subtree out of the world; whether it draws is the
    // renderer's question, asked every frame.
    hudCanvas.SetEnabled(false);
    EXPECT_EQ(everything(), all);
    hudCanvas.SetEnabled(true);

    // Giving a label a rect, or taking it away, moves it between world and UI.
    SceneObject& sign = *engine.Find("Sign");
    sign.transform().SetParent(&menu.transform());
    EXPECT_EQ(everything(), (V{"mesh:HUD", "mesh:Floor", "ui:HUD/HUD", "ui:HUD/Score",
                               "ui:HUD/Icon", "ui:HUD/After", "ui:Menu/Play"}))
        << "under a canvas without a rect: neither";
    // Adding the rect alone regroups the label, with no change to the label itself. Sign was
    // attached to Menu after Play, so it is the last item of the last canvas.
    RectTransform& rect = sign.AddComponent<RectTransform>();
    EXPECT_EQ(everything().back(), "ui:Menu/Sign");
    engine.DestroyImmediate(rect);
    sign.transform().SetParent(nullptr);
    EXPECT_EQ(everything(), all) << "a world label again";

    // Removes just the canvas component. Menu and Play live on, so Play still has its rect and
    // image but no canvas above it.
    engine.DestroyImmediate(menuCanvas);
    EXPECT_EQ(everything(), (V{"mesh:HUD", "mesh:Floor", "label:Sign", "ui:HUD/HUD", "ui:HUD/Score",
                               "ui:HUD/Icon", "ui:HUD/After"}))
        << "an image outside any canvas draws nowhere";
}

TEST_F(RenderRegistry, UiItemsKnowTheInnermostMaskTheyAreDrawnWithin) {
    // HUD / List (mask, 200 x 200 px) / [Row (image), Detail (mask, 100 x 400 px) / Icon (image)],
    // then Footer (image) outside both.
    SceneObject& hud = Create("HUD");
    hud.AddComponent<RectTransform>();
    Canvas& canvas = hud.AddComponent<Canvas>();
    // With a constant pixel size the size deltas below can be read as pixels, which the exact clip
    // rectangle relies on.
    canvas.scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    SceneObject& list = UiElement("List", hud);
    list.GetComponent<RectTransform>()->SetSizeDelta({200, 200});
    RectMask& outer = list.AddComponent<RectMask>();
    UiElement("Row", list).AddComponent<Image>();
    SceneObject& detail = UiElement("Detail", list);
    detail.GetComponent<RectTransform>()->SetSizeDelta({100, 400});
    RectMask& inner = detail.AddComponent<RectMask>();
    UiElement("Icon", detail).AddComponent<Image>();
    UiElement("Footer", hud).AddComponent<Image>();

    std::vector<std::pair<std::string, const RectMask*>> masks;
    // Reads the flat item list directly and uses item.image unchecked, which holds here because
    // all the UI elements that draw are images.
    for (const auto& item : lists().uiItems)
        masks.emplace_back(item.image->object().name, item.mask);
    using M = std::vector<std::pair<std::string, const RectMask*>>;
    EXPECT_EQ(masks, (M{{"Row", &outer}, {"Icon", &inner}, {"Footer", nullptr}}));
    // The width comes from the inner mask, min(200, 100) = 100, and the height from the outer one,
    // min(200, 400) = 200. On an 800 x 600 screen the centre is (400, 300), so the clip would
    // start at (350, 200).
    const Rect clip = inner.clipRect();  // the overlap: 100 wide, 200 high, centred
    const Vector2 centre{Screen::width() / 2.0f, Screen::height() / 2.0f};
    EXPECT_EQ(clip, Rect(centre.x - 50, centre.y - 100, 100, 200));

    // Item 1 is Icon, as the order Row, Icon, Footer above shows. With its nearest mask disabled
    // it falls back to the next enabled one up, not to none.
    inner.SetEnabled(false);
    EXPECT_EQ(lists().uiItems[1].mask, &outer);
}

TEST_F(RenderRegistry, EachEngineHasItsOwn) {
    Create("here").AddComponent<MeshRenderer>();
    EXPECT_EQ(RenderSystem::Find(engine), &RenderSystem::Of(engine));
    {
        Engine other;
        // Find reports a missing registry as null. The check has to come before the first
        // component joins in this engine.
        EXPECT_EQ(RenderSystem::Find(other), nullptr) << "nothing joined there yet";
        other.CreateObject("there").AddComponent<MeshRenderer>();
        // Needed before the comparison below, which a null result would pass too, being different
        // from the fixture's registry.
        ASSERT_NE(RenderSystem::Find(other), nullptr);
        EXPECT_NE(RenderSystem::Find(other), RenderSystem::Find(engine));
        EXPECT_EQ(Names(RenderSystem::Of(other).lists().meshes), std::vector<std::string>{"there"});
        other.Shutdown();
    }
    // Checked after the other engine has shut down and gone out of scope, so its end must leave
    // this engine's list as it was.
    EXPECT_EQ(Names(lists().meshes), std::vector<std::string>{"here"});
}
