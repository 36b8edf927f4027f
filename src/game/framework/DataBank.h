// DataBank: the bookkeeping shared by the data bank's process-wide stores (DataProvider<T>,
// EventProvider<T>, EventProvider<>, Preprocessors<T>). The stores are created on first use and
// live for the process; the game never clears them. Tests start from empty stores through
// ClearAllStoresForTests.
#pragma once

namespace game {

class DataBank {
public:
    DataBank() = delete;

    // Empties every store of every value type: values, handler sets and preprocessor lists.
    // For tests only; the game itself relies on values surviving for the whole process.
    static void ClearAllStoresForTests();

    // Called once by each store when it is first used.
    static void RegisterStore(void (*clear)());
};

}  // namespace game
