// Owns every running routine and resumes each one when its wait is over.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first segment at once; returns a handle even if the routine has already ended.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle h);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle h) const;
    size_t runningCount() const;

    // Resumes routines waiting on time, frames or conditions. Called once per frame.
    void ResumeFrame();
    // Resumes routines waiting for a physics step. Called after each step.
    void ResumeFixedStep();

private:
    struct Entry {
        uint64_t id;
        Routine::Handle handle;
        Component* owner;
        bool running = false;
        bool finished = false;
    };
    friend struct Routine::promise_type::ChildAwaiter;

    Entry* FindEntry(uint64_t id) const;
    bool Ready(const Entry& e) const;
    void Resume(Entry& e);
    void Finish(Entry& e);
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    // Entries of ended routines, kept for the next ones.
    std::vector<std::unique_ptr<Entry>> spare_;
    uint64_t nextId_ = 1;
    int resumeDepth_ = 0;
};

}  // namespace engine
