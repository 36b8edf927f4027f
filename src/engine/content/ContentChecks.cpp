/*
 * Keeps one process-wide list of named checks and runs them in the order they were first
 * registered, turning an exception from a check into a warning so that the remaining checks still
 * run.
 */
#include "engine/content/ContentChecks.h"

#include <exception>
#include <utility>

namespace engine {

namespace {
std::vector<std::pair<std::string, ContentChecks::Check>>& Checks() {
    // Created on first use, so a check registered from another file's static initialiser finds a
    // ready list.
    static std::vector<std::pair<std::string, ContentChecks::Check>> checks;
    return checks;
}
}  // namespace

void ContentChecks::Register(std::string name, Check check) {
    // A replaced check keeps its place in the order; only a new name goes to the end.
    for (auto& [n, c] : Checks())
        if (n == name) {
            c = std::move(check);
            return;
        }
    Checks().emplace_back(std::move(name), std::move(check));
}

void ContentChecks::Unregister(std::string_view name) {
    std::erase_if(Checks(), [&](const auto& entry) { return entry.first == name; });
}

std::vector<std::string> ContentChecks::Names() {
    std::vector<std::string> out;
    for (const auto& entry : Checks()) out.push_back(entry.first);
    return out;
}

void ContentChecks::RunAll(ContentCheckContext& ctx) {
    // A check may register or remove checks; run over a copy.
    auto checks = Checks();
    for (const auto& [name, check] : checks) {
        try {
            check(ctx);
        } catch (const std::exception& e) {
            ctx.Warn(nullptr, "", "content check '" + name + "' failed: " + e.what());
        } catch (...) {
            ctx.Warn(nullptr, "", "content check '" + name + "' failed");
        }
    }
}

}  // namespace engine
