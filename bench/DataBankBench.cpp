// The data bank's hot paths: one assignment of a shared integer with five subscribers (plus the
// asset's raw mirror), and the compact number text of price labels, with heap allocations per
// call counted.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "AllocationCounter.h"
#include "game/framework/DataBank.h"
#include "game/framework/IntScriptableData.h"
#include "game/framework/UnitConversion.h"

namespace {

struct Subscriber {
    int64_t sum = 0;
    void OnChanged(const int& v) { sum += v; }
};

// Value = i on an asset with five subscribers; every assignment changes the value, so each one
// preprocesses, stores, notifies the mirror and the five handlers, and mirrors into the raw store.
void BM_DataBankAssignFiveSubscribers(benchmark::State& state) {
    game::DataBank::ClearAllStoresForTests();
    game::IntScriptableData value;
    value.name = "PlayerValue";
    value.OnLoaded();
    std::array<Subscriber, 5> subscribers;
    for (Subscriber& s : subscribers) value.OnValueChange().Subscribe(&s, &Subscriber::OnChanged);
    int next = 0;
    bench_support::MeasureWithAllocations(state, "allocs/assign", [&] { value.SetValue(++next); });
    benchmark::DoNotOptimize(subscribers[0].sum);
    state.SetItemsProcessed(state.iterations());
    game::DataBank::ClearAllStoresForTests();
}
BENCHMARK(BM_DataBankAssignFiveSubscribers);

// Label values as the game shows them: every result fits the small-string buffer.
void BM_ConvertNumber(benchmark::State& state) {
    const std::array<float, 8> inputs = {0.06f,     999.0f,     1250.0f, 12345.0f,
                                         999950.0f, 1234567.0f, 2.5e9f,  -5000.0f};
    size_t index = 0, length = 0;
    bench_support::MeasureWithAllocations(state, "allocs/call", [&] {
        std::string text = game::UnitConversion::ConvertNumber(inputs[index]);
        length += text.size();
        index = (index + 1) % inputs.size();
    });
    benchmark::DoNotOptimize(length);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConvertNumber);

// A result longer than the small-string buffer ("340282300000000000000000000000B"): the one
// string made per call is then the one heap allocation per call.
void BM_ConvertNumberLongText(benchmark::State& state) {
    size_t length = 0;
    (void)game::UnitConversion::ConvertNumber(3.4e38f);  // the shared buffers reach their size
    bench_support::MeasureWithAllocations(state, "allocs/call", [&] {
        std::string text = game::UnitConversion::ConvertNumber(3.4e38f);
        length += text.size();
    });
    benchmark::DoNotOptimize(length);
}
BENCHMARK(BM_ConvertNumberLongText);

}  // namespace
