#pragma once
// Guid: the 128-bit identifier of classes, interfaces and type libraries, written in the
// usual registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::com {

struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{};

    // Parses "{...}" (braces optional, hex digits in either case); nullopt on any other text.
    static std::optional<Guid> parse(std::string_view text);
    // Parses a constant the program knows to be well formed; a malformed one is a bug.
    static Guid from(std::string_view text);
    // Upper-case registry form with braces.
    std::string str() const;

    friend bool operator==(const Guid&, const Guid&) = default;
};

inline const Guid kNullGuid{};

}  // namespace platform::com
