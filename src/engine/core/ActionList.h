// ActionList<Args...>: an event with designer-wired targets (set from content, each a target
// object, a registered operation and an optional fixed argument, or two fixed arguments for an
// operation of two) and listeners added by code.
// Invoke calls the wired targets in order, then the listeners in the order they were added.
// A wired target that has been destroyed is skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Operation.h"

namespace engine {

struct WiredAction {
    Ref<Object> target;
    const OperationInfo* operation = nullptr;
    std::optional<ArgValue> argument;  // a fixed argument; without one the invoke's own is passed
    std::optional<ArgValue> second{};  // the second fixed argument of an operation of two
};

template <class... Args>
class Listening;

template <class... Args>
class ActionList {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = uint64_t;

    ActionList() = default;
    // A copy takes the targets and listeners; the Listening objects stay with the list they
    // joined.
    ActionList(const ActionList& other)
        : wired_(other.wired_), listeners_(other.listeners_), nextId_(other.nextId_) {}
    ActionList& operator=(const ActionList& other) {
        wired_ = other.wired_;
        listeners_ = other.listeners_;
        nextId_ = other.nextId_;
        return *this;
    }
    // A Listening that outlives the list (its owner freed first, as roots are at scene unload)
    // is told here, so its Stop and destructor leave the freed list alone.
    ~ActionList() {
        for (Listening<Args...>* l = listenings_; l;) {
            Listening<Args...>* next = l->next_;
            l->list_ = nullptr;
            l->prev_ = l->next_ = nullptr;
            l = next;
        }
    }

    void AddWired(WiredAction action) { wired_.push_back(std::move(action)); }
    const std::vector<WiredAction>& wired() const { return wired_; }
    // Some behaviours act only when designers wired something.
    size_t wiredCount() const { return wired_.size(); }
    void ClearWired() { wired_.clear(); }

    ListenerId AddListener(Listener fn) {
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void RemoveListener(ListenerId id) {
        for (auto& l : listeners_)
            if (l.id == id) l.fn = nullptr;
        Prune();
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) l.fn = nullptr;
        Prune();
    }
    size_t listenerCount() const {
        size_t n = 0;
        for (const auto& l : listeners_) n += static_cast<bool>(l.fn);
        return n;
    }

    // An exception from a target or listener propagates and stops the rest.
    void Invoke(Args... args) {
        ++depth_;
        struct DepthGuard {
            ActionList* self;
            ~DepthGuard() {
                --self->depth_;
                self->Prune();
            }
        } guard{this};
        for (size_t i = 0; i < wired_.size(); ++i) {
            const WiredAction& w = wired_[i];
            Object* target = w.target.get();
            if (!target || !w.operation) continue;
            if (w.operation->takesTwo()) {
                w.operation->call2(*target, w.argument ? *w.argument : ArgValue{},
                                   w.second ? *w.second : ArgValue{});
            } else if (w.argument) {
                w.operation->call(*target, *w.argument);
            } else if constexpr (sizeof...(Args) == 1) {
                if (w.operation->argKind == ArgKind::None)
                    w.operation->call(*target, ArgValue{});
                else
                    w.operation->call(*target, ToArg(args...));
            } else {
                w.operation->call(*target, ArgValue{});
            }
        }
        for (size_t i = 0, n = listeners_.size(); i < n; ++i)
            if (listeners_[i].fn) listeners_[i].fn(args...);
    }

private:
    template <class A>
    static ArgValue ToArg(const A& a) {
        using B = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<B, bool> || std::is_same_v<B, int> ||
                      std::is_same_v<B, float> || std::is_same_v<B, std::string>)
            return ArgValue(a);
        else if constexpr (std::is_pointer_v<B>)
            return ArgValue(Ref<Object>(static_cast<Object*>(a)));
        else if constexpr (std::is_convertible_v<B, Ref<Object>>)
            return ArgValue(Ref<Object>(a));
        else if constexpr (std::is_arithmetic_v<B>)
            return ArgValue(static_cast<float>(a));
        else
            return ArgValue{};
    }
    void Prune() {
        if (depth_ == 0) std::erase_if(listeners_, [](const Entry& l) { return !l.fn; });
    }
    struct Entry {
        ListenerId id;
        Listener fn;
    };
    friend class Listening<Args...>;
    std::vector<WiredAction> wired_;
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
    int depth_ = 0;
    Listening<Args...>* listenings_ = nullptr;  // an intrusive list of those listening
};

// Listening<Args...>: one listener on an ActionList for as long as this object lives (or until
// Stop, or the next Listen). Owners hold one per list they hear, declared after what the listener
// uses, so it is removed before that goes. A list destroyed first lets go of it: Stop and the
// destructor then do nothing.
//
//   engine::Listening<const Payout&> payout_;
//   payout_.Listen(EndingEvents::payout(), [this](const Payout& p) { OnPayout(p); });
template <class... Args>
class Listening {
public:
    Listening() = default;
    template <class F>
    Listening(ActionList<Args...>& list, F&& listener) {
        Listen(list, std::forward<F>(listener));
    }
    ~Listening() { Stop(); }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

    // Listens to `list`, after stopping whatever this listened to before.
    template <class F>
    void Listen(ActionList<Args...>& list, F&& listener) {
        Stop();
        id_ = list.AddListener(std::forward<F>(listener));
        list_ = &list;
        next_ = list.listenings_;
        if (next_) next_->prev_ = this;
        list.listenings_ = this;
    }
    void Stop() {
        if (!list_) return;
        list_->RemoveListener(id_);
        if (prev_)
            prev_->next_ = next_;
        else
            list_->listenings_ = next_;
        if (next_) next_->prev_ = prev_;
        prev_ = next_ = nullptr;
        list_ = nullptr;
    }
    [[nodiscard]] bool listening() const { return list_ != nullptr; }

private:
    friend class ActionList<Args...>;
    ActionList<Args...>* list_ = nullptr;
    typename ActionList<Args...>::ListenerId id_ = 0;
    Listening* prev_ = nullptr;
    Listening* next_ = nullptr;
};

}  // namespace engine
