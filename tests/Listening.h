// A listener on an event for as long as the object lives. A test that stops at a failed ASSERT
// leaves nothing behind that points into its frame for the next test's events to call.
#pragma once

#include <utility>

#include "engine/core/ActionList.h"

namespace testing_support {

template <class... Args>
class Listening {
public:
    template <class F>
    Listening(engine::ActionList<Args...>& list, F&& listener)
        : list_(list), id_(list.AddListener(std::forward<F>(listener))) {}
    ~Listening() { list_.RemoveListener(id_); }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

private:
    engine::ActionList<Args...>& list_;
    typename engine::ActionList<Args...>::ListenerId id_;
};

}  // namespace testing_support
