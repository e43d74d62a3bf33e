#include "text/chunked_array.h"

#include <gmock/gmock.h>

#include <memory>

// Far enough for the first chunk to move several times, and for further chunks to follow.
TEST(ChunkedArray, KeepsWhatItHoldsAsItGrows)
{
    constexpr int kCount = 200'000;
    const auto shared = std::make_shared<int>(0);
    ChunkedArray<std::shared_ptr<int>> array;
    std::vector<const std::shared_ptr<int>*> addresses;
    for (int index = 0; index < kCount; ++index) {
        array.emplace_back() = index % 2 == 0 ? shared : std::make_shared<int>(index);
        addresses.push_back(&array[index]);
    }
    ASSERT_EQ(array.size(), kCount);
    EXPECT_EQ(shared.use_count(), 1 + kCount / 2);
    for (int index = 0; index < kCount; ++index) {
        EXPECT_EQ(*array[index], index % 2 == 0 ? 0 : index) << index;
        // Only the first chunk moves, and only while it is the last one.
        if (index >= kCount / 2) {
            EXPECT_EQ(addresses[index], &array[index]) << index;
        }
    }

    array.clear();
    EXPECT_EQ(array.size(), 0U);
    EXPECT_EQ(shared.use_count(), 1);
    array.emplace_back() = shared;
    EXPECT_EQ(*array[0], 0);
}
