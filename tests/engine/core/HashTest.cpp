// The hash keys what is stored (the shader cache, a replay's content digest): it must stay the
// published 64-bit FNV-1a, and continuing a hash must equal hashing the joined bytes.
#include <gtest/gtest.h>

#include "engine/core/Hash.h"

TEST(Fnv1a, IsThePublishedHashAndContinuesAcrossPieces) {
    static_assert(engine::Fnv1a("") == 0xcbf29ce484222325ull);
    EXPECT_EQ(engine::Fnv1a("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(engine::Fnv1a("foobar"), 0x85944171f73967e8ull);
    EXPECT_EQ(engine::Fnv1a("bar", engine::Fnv1a("foo")), engine::Fnv1a("foobar"));
}
