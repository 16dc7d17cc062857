#pragma once
// What the painters of many items leave out: only a mark that cannot change the picture,
// one identical to a mark painted before on the very same pixel — a circle of the same size
// and colour about the same pixel, a dot of the same colour on it. Painting it again would
// set the same pixels to the same colours. A million points plotted close together paint
// far fewer marks so; texts are always painted (two texts that start on one pixel may still
// differ, and each is one a person may need to read). Items outside the picture are the
// painter's concern.
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_set>

namespace gui {

class Overdraw {
  public:
    enum class Mark : uint8_t { kCircle, kDisc, kDot };

    // Whether a mark of this kind about (x, y) of radius r (device pixels, r to a quarter
    // pixel) in this colour and pen (any number that tells pens apart) is the first of its
    // kind about that pixel.
    bool first(Mark mark, double x, double y, double r, uint32_t colour, uint32_t pen = 0) {
        const auto part = [](double v) {
            return static_cast<uint64_t>(
                static_cast<uint32_t>(static_cast<int32_t>(std::lround(v))));
        };
        const Key key{part(x) | part(y) << 32,
                      (part(r * 4) & 0xFFFFFF) << 32 | static_cast<uint64_t>(mark) << 24 |
                          (colour & 0xFFFFFF),
                      pen};
        return marks_.insert(key).second;
    }

  private:
    struct Key {
        uint64_t at, look;
        uint32_t pen;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        size_t operator()(const Key& k) const {
            return std::hash<uint64_t>{}((k.at * 0x9E3779B97F4A7C15ull ^ k.look) +
                                         k.pen * 0xC2B2AE3D27D4EB4Full);
        }
    };
    std::unordered_set<Key, Hash> marks_;
};

}  // namespace gui
