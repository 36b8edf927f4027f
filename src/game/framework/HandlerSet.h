// HandlerSet<H>: the handlers of one data-bank key, in registration order, without duplicates.
// Notifying walks a snapshot of the set: a handler added or removed while a notification runs
// takes effect from the next one. The snapshot is shared (copy on write), so notifying costs no
// allocation; only a change made while a snapshot is out copies the list.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace game {

template <class H>
class HandlerSet {
public:
    // Adds h unless the set already holds it. Returns whether it was added.
    bool Add(const H& h) {
        if (Contains(h)) return false;
        Writable().push_back(h);
        return true;
    }
    // Removes h if present. Returns whether it was there.
    bool Remove(const H& h) {
        if (!Contains(h)) return false;
        std::vector<H>& list = Writable();
        list.erase(std::find(list.begin(), list.end(), h));
        return true;
    }
    bool Contains(const H& h) const {
        return handlers_ && std::find(handlers_->begin(), handlers_->end(), h) != handlers_->end();
    }
    size_t size() const { return handlers_ ? handlers_->size() : 0; }

    // Calls every handler of the set as it is now, in order. An exception from a handler stops
    // the walk and propagates.
    template <class... A>
    void Invoke(const A&... args) const {
        std::shared_ptr<const std::vector<H>> snapshot = handlers_;
        if (!snapshot) return;
        for (const H& h : *snapshot) h(args...);
    }
    // The set as it is now, unchanged by later edits (for callers that walk it their own way).
    [[nodiscard]] std::shared_ptr<const std::vector<H>> Snapshot() const { return handlers_; }

private:
    std::vector<H>& Writable() {
        if (!handlers_)
            handlers_ = std::make_shared<std::vector<H>>();
        else if (handlers_.use_count() > 1)  // a notification holds the current list
            handlers_ = std::make_shared<std::vector<H>>(*handlers_);
        return *handlers_;
    }

    std::shared_ptr<std::vector<H>> handlers_;
};

}  // namespace game
