// DataText<TData, TAccessor, TValue>: a label that follows a data-bank value by itself, bound
// either to a value asset (`data`, DataMode::Bank) or to a keyed accessor (`accessor`,
// DataMode::Accessor). The label's own authored text is the format, "{0}" standing for the
// value ("Level {0}"); with `animate` it counts to each new value instead of jumping.
//
// The binding holds from creation to destruction, also while the label is disabled, so a hidden
// label stays current. Changes before the label's first frame never count: they show at once.
// A format the label can't apply is logged once, naming the object, and the raw authored text
// is shown instead. A label with nothing bound keeps its authored text.
#pragma once

#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/TextLabel.h"
#include "game/framework/BoxedValue.h"
#include "game/framework/CompositeFormat.h"
#include "game/framework/DataTraits.h"
#include "game/framework/ScriptableData.h"
#include "game/framework/Subscription.h"

namespace game {

enum class DataMode { Bank = 0, Accessor = 1 };

template <class TData, class TAccessor, class TValue>
class DataText : public engine::Component {
public:
    DataMode mode = DataMode::Bank;
    engine::Ref<TData> data;
    // Bound only when its dataKey is not empty.
    TAccessor accessor;
    bool animate = false;
    // Seconds of one count, scaled time.
    float animateDuration = 0.5f;

    // The label on this object and its authored text, taken on first use.
    engine::Ref<engine::TextLabel> Text;
    std::string Format;
    TValue CurrentValue{};
    // The running count, if any.
    engine::TweenHandle Tw;
    bool HasStarted = false;

    virtual void StopListenValue() { listening_.Stop(); }

    // Finds the label, then binds what `mode` names (an accessor only with a key).
    void OnCreate() override {
        if (!Text) FindText();
        if (mode == DataMode::Bank && data)
            SetData(data);
        else if (mode == DataMode::Accessor && !accessor.dataKey.empty())
            SetAccessor(accessor);
    }
    void OnStart() override { HasStarted = true; }
    void OnDestroy() override { StopListenValue(); }

    // Binds `d` (or nothing) and shows its value; without one CurrentValue goes back to the
    // default and the text stays as it is.
    void SetData(engine::Ref<TData> d) {
        Tw.Kill();
        StopListenValue();
        data = d;
        mode = DataMode::Bank;
        accessor = TAccessor();
        if (TData* bound = d.get()) {
            listening_.Start(bound->OnValueChange(), Listener(this));
            UpdateText(bound->Value());
        } else {
            CurrentValue = TValue{};
        }
    }
    // The same for an accessor; one without a key is nothing. Showing its first value reads the
    // accessor after subscribing, so a key never assigned fails (the engine's key-not-found
    // error) with the label kept as authored until the first change.
    void SetAccessor(TAccessor acc) {
        Tw.Kill();
        StopListenValue();
        accessor = std::move(acc);
        mode = DataMode::Accessor;
        data = nullptr;
        if (!accessor.dataKey.empty()) {
            listening_.Start(accessor.OnValueChange(), Listener(this));
            UpdateText(accessor.Value());
        } else {
            CurrentValue = TValue{};
        }
    }

    // The bound value changed: jump, or count from the value behind the number shown.
    virtual void OnValueChanged(TValue value) {
        Tw.Kill();
        if (!HasStarted || !animate) {
            UpdateText(value);
            return;
        }
        Tw = CreateAnimateTween(DisplayedSource(), value, animateDuration);
    }

    virtual void UpdateText(TValue v) {
        if (!Text) FindText();
        engine::TextLabel& label = *Text;
        UpdateCurrentValue(v);
        try {
            FormatComposite(text_, Format, data_traits::Box(CurrentValue));
        } catch (const engine::FormatError& e) {
            if (!formatReported_) {
                formatReported_ = true;
                engine::Log::Error("DataText on '" + object().name +
                                   "': the label's text can't be used as a format, so it is "
                                   "shown as written: " +
                                   e.what());
            }
            text_.assign(Format);
        }
        label.AssignText(text_);
    }

    // A count from `start` to `end` over `duration` seconds that shows every step.
    virtual engine::TweenHandle CreateAnimateTween(TValue start, TValue end, float duration) = 0;

    virtual void UpdateCurrentValue(TValue v) { CurrentValue = v; }

protected:
    // The bound value behind the number on display.
    virtual TValue DisplayedSource() const { return CurrentValue; }

private:
    using Event = ValueChangeEvent<TValue>;
    static typename Event::HandlerType Listener(DataText* self) {
        return typename Event::HandlerType(self, &DataText::OnValueChanged);
    }
    void FindText() {
        Text = GetComponent<engine::TextLabel>();
        if (Text) Format = Text->text();
    }

    Subscription<Event> listening_;
    std::string text_;
    bool formatReported_ = false;
};

}  // namespace game
