/*
 * Builds ready-made tweens for materials, UI elements and lines by handing TweenSystem-style
 * getters and setters to To. Each function passes the animated component as the tween's target and
 * captures it by reference in both callables. That reference is valid while the component lives,
 * and Tween::Advance checks the target before calling either one. The getter runs when the delay
 * is over, unless From supplied a start, while the setter runs at each value write.
 */
#include "engine/tween/TweenShortcuts.h"

namespace engine::Tweens {

Tween& Color(MeshRenderer& r, std::string property, engine::Color to, float duration) {
    // The name is turned into its number once here, so the string is not captured by the
    // callables.
    return Color(r, Material::PropertyToId(property), to, duration);
}

Tween& Color(MeshRenderer& r, Material::PropertyId property, engine::Color to, float duration) {
    // By number: the callables hold no name, and a step compares numbers. A property the
    // material lacks reads as its name does (a warning, clear) and is added when written.
    return To<engine::Color>(
        r,
        [&r, property] {
            // The material is fetched from the renderer at each call instead of being captured, so
            // the tween follows whichever one the renderer returns then.
            const Material& m = r.material();
            if (const engine::Color* c = m.FindColor(property)) return *c;
            return m.GetColor(Material::PropertyName(property));
        },
        [&r, property](engine::Color c) {
            Material& m = r.material();
            if (engine::Color* found = m.FindColor(property))
                *found = c;
            else
                m.SetColor(Material::PropertyName(property), c);
        },
        to, duration);
}

Tween& Color(Graphic& g, engine::Color to, float duration) {
    return To<engine::Color>(
        g, [&g] { return g.color(); }, [&g](engine::Color c) { g.SetColor(c); }, to, duration);
}

Tween& Fade(Graphic& g, float alpha, float duration) {
    return To<float>(
        g, [&g] { return g.alpha(); }, [&g](float a) { g.SetAlpha(a); }, alpha, duration);
}

Tween& Fade(CanvasGroup& group, float alpha, float duration) {
    return To<float>(
        group, [&group] { return group.alpha(); }, [&group](float a) { group.SetAlpha(a); }, alpha,
        duration);
}

Tween& StartColor(LineDrawing& line, engine::Color to, float duration) {
    return To<engine::Color>(
        line, [&line] { return line.startColor; },
        [&line](engine::Color c) { line.startColor = c; }, to, duration);
}

Tween& EndColor(LineDrawing& line, engine::Color to, float duration) {
    return To<engine::Color>(
        line, [&line] { return line.endColor; }, [&line](engine::Color c) { line.endColor = c; },
        to, duration);
}

Tween& AnchorPos(RectTransform& rect, Vector2 to, float duration) {
    return To<Vector2>(
        rect, [&rect] { return rect.anchoredPosition(); },
        [&rect](Vector2 p) { rect.SetAnchoredPosition(p); }, to, duration);
}

Tween& AnchorPosX(RectTransform& rect, float to, float duration) {
    return To<float>(
        rect, [&rect] { return rect.anchoredPosition().x; },
        [&rect](float x) {
            // The other axis is read afresh at each write, so an X tween and a Y tween can run on
            // the same rect together without undoing each other's changes.
            rect.SetAnchoredPosition({x, rect.anchoredPosition().y});
        },
        to, duration);
}

Tween& AnchorPosY(RectTransform& rect, float to, float duration) {
    return To<float>(
        rect, [&rect] { return rect.anchoredPosition().y; },
        [&rect](float y) {
            // As with X, the current x is kept, including any change made since the tween began.
            rect.SetAnchoredPosition({rect.anchoredPosition().x, y});
        },
        to, duration);
}

}  // namespace engine::Tweens
