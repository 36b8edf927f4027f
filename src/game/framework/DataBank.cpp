/*
 * Keeps a process-wide list of clear functions, appended without a duplicate check, and runs them
 * in registration order when tests reset.
 */
#include "game/framework/DataBank.h"

#include <vector>

namespace game {

namespace {
// Built on the first call, so a store can register before this file's own statics exist.
std::vector<void (*)()>& Stores() {
    static std::vector<void (*)()> stores;
    return stores;
}
}  // namespace

void DataBank::RegisterStore(void (*clear)()) { Stores().push_back(clear); }

void DataBank::ClearAllStoresForTests() {
    for (void (*clear)() : Stores()) clear();
}

}  // namespace game
