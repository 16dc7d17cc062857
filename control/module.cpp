/*
 * Provides a bounds-checked record array, the module's shared records and the host version. It
 * also positions forms in twips relative to the mouse cursor, kept inside the full screen.
 */
#include "control/module.h"

#include "platform/runtime/error.h"

namespace control {

namespace rt = platform::runtime;

// Accepts 0 to kMaxUpper, so redim(0) gives one record. The old contents are not kept: every slot
// becomes a fresh default record.
void RecordArray::redim(int32_t upper) {
    if (upper < 0 || upper > kMaxUpper) throw rt::RuntimeError(rt::err::kSubscript);
    std::vector<AutoRecord> fresh(static_cast<size_t>(upper) + 1);
    // Swap first, release after: a record's release cannot reach a half-built array.
    items_.swap(fresh);
    sized_ = true;
}

int32_t RecordArray::ubound() const {
    // Before the first redim, ubound and at both raise the subscript error instead of reporting an
    // empty array.
    if (!sized_) throw rt::RuntimeError(rt::err::kSubscript);
    return static_cast<int32_t>(items_.size()) - 1;
}

AutoRecord& RecordArray::at(int32_t index) {
    if (!sized_ || index < 0 || static_cast<size_t>(index) >= items_.size()) {
        throw rt::RuntimeError(rt::err::kSubscript);
    }
    return items_[static_cast<size_t>(index)];
}

namespace ZolOptModule120 {

std::string gHostVersion;
AutoRecord gSharedMPZ;
RecordArray gMPZArray;

}  // namespace ZolOptModule120

}  // namespace control

#include <cmath>

#include "platform/runtime/convert.h"
#include "platform/screen/screen.h"

namespace control::ZolOptModule120 {

using platform::com::Variant;

Variant GetCursorPosTwips(Variant& X, Variant& Y) {
    auto& screen = platform::screen::current();
    platform::screen::Point p;
    const bool ok = screen.cursor_pos(p);
    // If the cursor cannot be read, both coordinates become 0 and 0 is returned instead of 1.
    if (!ok) p = {};
    X.target() = Variant::r8(p.x * screen.twips_per_pixel_x());
    Y.target() = Variant::r8(p.y * screen.twips_per_pixel_y());
    return Variant::i4(ok ? 1 : 0);
}

void GetFormPosAtCursor(double width, double height, Variant& X, Variant& Y, const Variant& mode) {
    auto& screen = platform::screen::current();
    const double area_w =
        screen.twips_per_pixel_x() * screen.system_metric(platform::screen::kFullScreenWidth);
    const double area_h =
        screen.twips_per_pixel_y() * screen.system_metric(platform::screen::kFullScreenHeight);
    Variant vx;
    Variant vy;
    GetCursorPosTwips(vx, vy);
    double x = vx.r8_value();
    double y = vy.r8_value();

    // For example, mode 5 gives horizontal 2, so x moves back a whole width, and vertical
    // floor(5/3) = 1, so y moves up half a height; mode 4 centres the form on the cursor.
    const double m = rt::variant_to_r8(mode);
    // The horizontal anchor takes the remainder of the whole mode (sign of the mode, as the
    // run time's Mod has it); the vertical one the largest integer not above mode / 3.
    const int32_t horizontal = rt::to_long(m) % 3;
    const double vertical = std::floor(m / 3.0);
    if (horizontal == 1) x -= width / 2;
    if (horizontal == 2) x -= width;
    if (vertical == 1) y -= height / 2;
    if (vertical == 2) y -= height;

    // The right and bottom clamps run last and win, so a form larger than the screen ends at a
    // negative position.
    if (x < 0) x = 0;
    if (x + width > area_w) x = area_w - width;
    if (y < 0) y = 0;
    if (y + height > area_h) y = area_h - height;
    X.target() = Variant::r8(x);
    Y.target() = Variant::r8(y);
}

}  // namespace control::ZolOptModule120
