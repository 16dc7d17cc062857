// The host version number and the gate in front of the requests of newer hosts.
#include <gtest/gtest.h>

#include "control_fixture.h"
#include "platform/runtime/error.h"

using namespace control;
using control_test::ControlTest;

namespace {

int error_number(const std::string& version) {
    try {
        ZolOptCmd120::VersionToNumber(version);
    } catch (const platform::runtime::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

TEST(VersionToNumber, WeighsTheFourParts) {
    struct Case {
        const char* version;
        int32_t number;
    } cases[] = {
        {"2, 0, 2, 6", 2000206},
        {"2, 0, 1, 7", 2000107},
        {"2,0,3,4", 2000304},
        {" 2 , 0 , 2 , 9 ", 2000209},
        // A part of 100 or more spills into the next weight.
        {"2, 0, 100, 0", 2010000},
        {"2, 1, 0, 0", 2010000},
        // Fractions go to the nearest integer, halves to the even neighbour.
        {"2, 0, 2.5, 0", 2000200},
        {"2, 0, 3.5, 0", 2000400},
        // Everything after the third comma is the last part.
        {"1, 2, 3, 4", 1020304},
        // Three characters or fewer: no version at all.
        {"", 0},
        {"2.0", 0},
        {"abc", 0},
        {"2, 0, 2, -1", 2000199},
        {"2147, 0, 0, 0", 2147000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZolOptCmd120::VersionToNumber(c.version), c.number) << c.version;
    }
}

TEST(VersionToNumber, MalformedVersionsFailWithTheRunTimesErrors) {
    struct Case {
        const char* version;
        int error;
    } cases[] = {
        {"2.0.2.6", 5},         // no comma: a negative length
        {"2, 0", 5},            // one comma
        {"2, 0, 2", 5},         // two commas
        {"2, , 2, 6", 13},      // an empty part
        {"2, x, 2, 6", 13},     // not a number
        {"2, 0, 2, 6, 1", 13},  // the fourth part holds the rest, commas included
        {"2148, 0, 0, 0", 6},   // the product overflows 32 bits
        {"2147, 0, 0, 483648", 6},
        {"2, 0, 2, 99999999999", 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(error_number(c.version), c.error) << c.version;
}

TEST_F(ControlTest, GateLetsEqualAndNewerHostsThrough) {
    host_version("2, 0, 2, 6");
    EXPECT_EQ(ZolOptCmd120::CheckHostVersion("2, 0, 2, 6"), -1);
    EXPECT_EQ(ZolOptCmd120::CheckHostVersion("2, 0, 1, 7"), -1);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ControlTest, GateShowsTheVersionMessageOnEveryRefusal) {
    host_version("2, 0, 2, 6");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ZolOptCmd120::CheckHostVersion("2, 0, 2, 8"), 0);
    ASSERT_EQ(boxes().size(), 3u);
    EXPECT_EQ(boxes()[0].text,
              "このオプションコマンドはZOL-CAD for Windows Ver 2, 0, 2, 8以上で使用して下さい");
    EXPECT_EQ(boxes()[0].title, "Vantrel PLot");
    EXPECT_EQ(boxes()[0].style, 0);
}

TEST_F(ControlTest, EmptyHostVersionRefusesEveryGate) {
    EXPECT_EQ(ZolOptCmd120::CheckHostVersion("2, 0, 1, 7"), 0);
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(ControlTest, MalformedHostVersionReachesTheCaller) {
    host_version("2.0.2.6");
    try {
        ZolOptCmd120::CheckHostVersion("2, 0, 1, 7");
        FAIL() << "no error";
    } catch (const platform::runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), 5);
    }
    EXPECT_TRUE(boxes().empty());
}
