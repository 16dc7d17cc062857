// Storage for large tables: small and large blocks alike hold what is written into them,
// containers keep their elements as they grow past the size where blocks are mapped on
// their own, and those blocks start on a huge-page boundary.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/heap/bulk.h"

using namespace platform::heap;

TEST(Bulk, BlocksOfEverySizeHoldTheirBytes) {
    for (size_t bytes : {size_t{1}, size_t{4096}, kBulkMinimum - 1, kBulkMinimum, kBulkMinimum + 1,
                         size_t{5} << 20}) {
        auto* p = static_cast<unsigned char*>(bulk_allocate(bytes));
        ASSERT_NE(p, nullptr);
        for (size_t i = 0; i < bytes; ++i)
            p[i] = static_cast<unsigned char>(i * 7);
        bool same = true;
        for (size_t i = 0; i < bytes; ++i)
            same = same && p[i] == static_cast<unsigned char>(i * 7);
        EXPECT_TRUE(same) << bytes;
        if (bytes >= kBulkMinimum) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % (size_t{2} << 20), 0u) << bytes;
        }
        bulk_free(p, bytes);
    }
    bulk_free(nullptr, 0);
}

TEST(Bulk, ContainersKeepTheirElementsAsTheyGrow) {
    BulkVector<uint32_t> numbers;
    BulkString text;
    const uint32_t n = 1'000'000;  // 4 MB of numbers, 6 MB of text: past kBulkMinimum
    for (uint32_t i = 0; i < n; ++i) {
        numbers.push_back(i * 3);
        text += std::to_string(i % 100000);
    }
    ASSERT_EQ(numbers.size(), n);
    uint32_t wrong = 0;
    for (uint32_t i = 0; i < n; ++i)
        wrong += numbers[i] != i * 3;
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(text.substr(0, 12), "012345678910");
    EXPECT_EQ(text.substr(text.size() - 5), "99999");
    BulkVector<uint32_t> copy = numbers;
    numbers.clear();
    numbers.shrink_to_fit();
    EXPECT_EQ(copy[n - 1], (n - 1) * 3);
}
