// Entries the store tests write and check on every backend: values of each type worth keeping
// apart, and reads that tell a value from a default.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace engine::store_samples {

using Value = std::variant<int32_t, float, std::string>;

struct Entry {
    std::string key;
    Value value;
};

inline float FloatFromBits(uint32_t bits) {
    return std::bit_cast<float>(bits);
}

// One entry of every kind worth keeping apart: extreme ints, floats whose bits must survive
// (signed zero, NaN payloads, subnormals, infinities) and strings with awkward contents.
inline const std::vector<Entry>& SampleEntries() {
    static const std::vector<Entry> entries = {
        {"int.zero", int32_t{0}},
        {"int.negative", int32_t{-1}},
        {"int.max", std::numeric_limits<int32_t>::max()},
        {"int.min", std::numeric_limits<int32_t>::min()},
        {"float.zero", 0.0f},
        {"float.negative_zero", -0.0f},
        {"float.third", 1.0f / 3.0f},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.lowest", std::numeric_limits<float>::lowest()},
        {"float.subnormal", std::numeric_limits<float>::denorm_min()},
        {"float.infinity", std::numeric_limits<float>::infinity()},
        {"float.minus_infinity", -std::numeric_limits<float>::infinity()},
        {"float.nan_payload", FloatFromBits(0x7fc01234u)},
        {"float.negative_nan", FloatFromBits(0xffc00001u)},
        {"string.empty", std::string()},
        {"string.plain", std::string("hello")},
        {"string.quotes", std::string("it's \"quoted\"")},
        {"string.sql", std::string("'); DROP TABLE entries; --")},
        {"string.nul", std::string("nul\0inside", 10)},
        {"string.unicode", std::string("ünïcødé ✓")},
        {"string.long", std::string(10000, 'x')},
    };
    return entries;
}

inline void Put(KeyValueStore& store, const std::string& key, const Value& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int32_t>) store.SetInt(key, v);
            if constexpr (std::is_same_v<T, float>) store.SetFloat(key, v);
            if constexpr (std::is_same_v<T, std::string>) store.SetString(key, v);
        },
        value);
}

// Defaults that differ from every sample value, so that a default can be told from a read.
constexpr int32_t kIntDefault = -424242;
constexpr float kFloatDefault = 77.25f;
inline const std::string kStringDefault = "(default)";

// Expects key to hold exactly value: it reads back bit-exact as its own type and as the default
// when read as either other type.
inline void ExpectHolds(const KeyValueStore& store, const std::string& key, const Value& value) {
    SCOPED_TRACE("key '" + key + "'");
    EXPECT_TRUE(store.HasKey(key));
    const int32_t asInt = store.GetInt(key, kIntDefault);
    const float asFloat = store.GetFloat(key, kFloatDefault);
    const std::string asString = store.GetString(key, kStringDefault);
    if (const auto* i = std::get_if<int32_t>(&value)) {
        EXPECT_EQ(asInt, *i);
    } else {
        EXPECT_EQ(asInt, kIntDefault);
    }
    if (const auto* f = std::get_if<float>(&value)) {
        EXPECT_EQ(std::bit_cast<uint32_t>(asFloat), std::bit_cast<uint32_t>(*f));
    } else {
        EXPECT_EQ(asFloat, kFloatDefault);
    }
    if (const auto* s = std::get_if<std::string>(&value)) {
        EXPECT_EQ(asString, *s);
    } else {
        EXPECT_EQ(asString, kStringDefault);
    }
}

inline void ExpectMissing(const KeyValueStore& store, const std::string& key) {
    SCOPED_TRACE("key '" + key + "'");
    EXPECT_FALSE(store.HasKey(key));
    EXPECT_EQ(store.GetInt(key, kIntDefault), kIntDefault);
    EXPECT_EQ(store.GetFloat(key, kFloatDefault), kFloatDefault);
    EXPECT_EQ(store.GetString(key, kStringDefault), kStringDefault);
}

}  // namespace engine::store_samples
