/*
 * Test fixture for the plotting command, run against a fake host that logs every event the command
 * raises. SetUp points the command's control at that host, gives the host a known current text
 * style, and then resets the module state to a standard A3 setup at 1/500; TearDown clears the
 * control pointer and the module state again. requests(), entities() and count() all read the same
 * event log: additions are decoded into Entity values through the argument positions in `block`,
 * and every other event becomes one short line. set_points, enable_condition and refuse_additions
 * change the module state or the host's answers before a test runs the command.
 */
#include "plot_host.h"

#include <array>

#include "command/user_command.h"
#include "host/answers/answers.h"
#include "platform/runtime/convert.h"

namespace command_test {

using platform::com::DispId;
using platform::com::Variant;
namespace ev = host::ev;

namespace {

// Parameters of the record block in ZolAddData, natural order.
namespace block {
// These are indices into a ZolAddData event's arguments. entity_of reads by them and
// refuse_additions writes the position slot, so they must match the order in which the host passes
// the record block.
constexpr size_t id = 0, Layer = 2, color = 4, ltype = 5, width = 6, group = 9, x1 = 12, y1 = 13,
                 x2 = 14, y2 = 15, r = 18, text = 23, style = 24, genten = 25, Kaiten = 30,
                 dbl01 = 31, int01 = 36, int02 = 37, int04 = 39, int07 = 42, int10 = 45, atr01 = 57,
                 position = 58;
}

// Every number in a logged line goes through the runtime's number_text, so expected request
// strings in tests must be written in that form.
std::string num(double v) {
    return platform::runtime::number_text(v);
}

std::string at(double x, double y) {
    return "(" + num(x) + ", " + num(y) + ")";
}

// Gives one line per non-addition event, holding only the arguments read here. Unknown ids fall
// back to "event <id>". args.at throws if an event carries fewer arguments than a case reads.
std::string describe(const host::EventRecord& e) {
    const auto r8 = [&](size_t i) { return num(e.args.at(i).value.r8_value()); };
    const auto i4 = [&](size_t i) { return std::to_string(e.args.at(i).value.i4_value()); };
    switch (e.id) {
        case ev::ZolGetPlotScale:
            return "get plot scale";
        case ev::ZolSetPlotScale:
            return "plot scale " + r8(0);
        case ev::ZolSetPaperType:
            return "paper type " + i4(0);
        case ev::ZolSetPaperDirection:
            return "paper direction " + i4(0);
        case ev::ZolGetPaperSize:
            return "get paper size";
        case ev::ZolGetPaperOrg:
            return "get paper org";
        case ev::ZolSetPaperOrg:
            return "paper org " + r8(0) + " " + r8(1);
        case ev::ZolSetPlotFactor:
            return "plot factor " + r8(0);
        case ev::ZolNewGroup:
            return "new group " + i4(0);
        case ev::ZolDrawObject:
            // The first argument is read as a 4-byte integer and the second as a 2-byte one,
            // matching the host's signature for this event.
            return "draw " + i4(0) + " " + std::to_string(e.args.at(1).value.i2_value());
        case ev::ZolIncNumberUndo:
            return "undo";
        case ev::ZolGetCurrentTextAtr:
            return "text style";
        case ev::ZolRefresh:
            return "refresh";
        case ev::ZolSetWindow:
            return "window " + r8(0) + " " + r8(1) + " " + r8(2) + " " + r8(3);
        case ev::ZolSetOrg:
            return "org " + r8(0) + " " + r8(1);
        default:
            return "event " + std::to_string(e.id);
    }
}

// Text metrics are five consecutive double arguments starting at dbl01: height, char_width,
// spacing, slant and pitch at positions 31 to 35.
Entity entity_of(const host::EventRecord& e) {
    const auto v = [&](size_t i) -> const Variant& { return e.args.at(i).value; };
    Entity x;
    x.id = v(block::id).i4_value();
    x.layer = v(block::Layer).i4_value();
    x.color = v(block::color).i4_value();
    x.group = v(block::group).i4_value();
    x.ltype = v(block::ltype).i4_value();
    x.width = v(block::width).i4_value();
    x.x1 = v(block::x1).r8_value();
    x.y1 = v(block::y1).r8_value();
    x.x2 = v(block::x2).r8_value();
    x.y2 = v(block::y2).r8_value();
    x.r = v(block::r).r8_value();
    x.text = v(block::text).str_value();
    x.style = v(block::style).i2_value();
    x.genten = v(block::genten).i2_value();
    x.kaiten = v(block::Kaiten).r8_value();
    x.height = v(block::dbl01).r8_value();
    x.char_width = v(block::dbl01 + 1).r8_value();
    x.spacing = v(block::dbl01 + 2).r8_value();
    x.slant = v(block::dbl01 + 3).r8_value();
    x.pitch = v(block::dbl01 + 4).r8_value();
    x.fonttype = v(block::int01).i2_value();
    x.rectflag = v(block::int02).i2_value();
    x.pointflag = v(block::int04).i2_value();
    x.charset = v(block::int07).i2_value();
    x.bold = v(block::int10).i2_value();
    x.fontname = v(block::atr01).str_value();
    return x;
}

}  // namespace

// Only ids 1, 2, 3 and 5 get geometry. Id 5 also lists the text, style and font, and any other id
// prints just its number.
std::string Entity::shape() const {
    switch (id) {
        case 1:
            return "point " + at(x1, y1);
        case 2:
            return "line " + at(x1, y1) + "-" + at(x2, y2);
        case 3:
            return "circle " + at(x1, y1) + " r " + num(r);
        case 5:
            return "text \"" + text + "\" " + at(x1, y1) + " genten " + std::to_string(genten) +
                   " style " + std::to_string(style) + " height " + num(height) + " width " +
                   num(char_width) + " font " + std::to_string(fonttype) + "/" + fontname;
        default:
            return "entity " + std::to_string(id);
    }
}

// The base setup runs first so that the host and ctl exist before the version is set and the
// command's global control is pointed at ctl.
void PlotTest::SetUp() {
    ControlTest::SetUp();
    host_version("2, 0, 3, 4");
    command::UserCommand::gCommandControl = ctl;

    // The host's current text style: values the labels must overwrite or keep.
    host::TextStyle& style = host.drawing().text_style;
    style.style = 3;
    style.dbl = {9, 9, 1, 0, 0};
    // Assigning {} zeroes every slot first, so after the lines below only indices 0, 1, 3, 6 and 9
    // are non-zero.
    style.ints = {};
    style.ints[0] = 5;    // ts_fonttype
    style.ints[1] = 1;    // ts_rectflag
    style.ints[3] = 1;    // ts_pointflag
    style.ints[6] = 128;  // ts_charset
    style.ints[9] = 1;    // ts_bold
    style.ts_Fontname = "ＭＳ ゴシック";
    // The module state is reset last, after the host's style is in place.
    standard_state();
}

void PlotTest::standard_state() {
    // A3 at 1/500, standard settings on layers 1, 2 and 3 in colour 16, the conditions as
    // the conditions step leaves them (all disabled), colours 21..25.
    command::ModBase& m = command::mod_base();
    // Assigning a fresh ModBase drops everything a previous test left behind before the standard
    // values go in.
    m = command::ModBase{};
    m.gPaperName = "A3";
    m.gScale = 500;
    m.gMarkSize = {0, 1.2, 1.0, 2.0, 1.6, 1.5, 1.0};
    m.gMarkKind = 1;
    m.gMarkLayer = 1;
    m.gNameLayer = 2;
    m.gElevationLayer = 3;
    m.gColor = 16;
    m.gFontName = "ZOL-CAD";
    m.gNameTextHeight = 1.5;
    m.gNameTextWidth = 80;
    m.gElevationTextHeight = 2;
    m.gElevationTextWidth = 100;
    // Condition colours 0 to 4 become 21 to 25.
    for (int k = 0; k < 5; ++k)
        m.condition_color(k) = 21 + k;
    // redim(4) gives indices 0 to 4, the five slots the loop below fills with identical values.
    m.gConditions.redim(4);
    for (int k = 0; k < 5; ++k)
        m.gConditions(k) = {0, "", 1, 0, "ZOL-CAD", 100, 1.5};
    // 200 layer slots, indices 0 to 199.
    m.gLayerTable.redim(199);
    m.gPointTableLoaded = -1;
}

// Clears the command's control pointer and the module state before the base teardown, so the next
// test starts without them.
void PlotTest::TearDown() {
    command::UserCommand::gCommandControl = nullptr;
    command::mod_base() = command::ModBase{};
    ControlTest::TearDown();
}

std::vector<std::string> PlotTest::requests() const {
    std::vector<std::string> out;
    for (const auto& e : host.events()) {
        // Create-date events are left out of the readable list; count() still sees them.
        if (e.id == ev::ZolSetCreateDate) continue;
        if (e.id == ev::ZolAddData) {
            const Entity x = entity_of(e);
            // An addition reads "add <shape> L<layer> c<colour> g<group>", for example "add circle
            // … L1 c16 g2".
            out.push_back("add " + x.shape() + " L" + std::to_string(x.layer) + " c" +
                          std::to_string(x.color) + " g" + std::to_string(x.group));
        } else {
            out.push_back(describe(e));
        }
    }
    return out;
}

std::vector<Entity> PlotTest::entities() const {
    std::vector<Entity> out;
    for (const auto& e : host.events()) {
        if (e.id == ev::ZolAddData) out.push_back(entity_of(e));
    }
    return out;
}

// Counts every logged event with this id, including ones that requests() omits.
size_t PlotTest::count(DispId id) const {
    size_t n = 0;
    for (const auto& e : host.events())
        n += e.id == id;
    return n;
}

void PlotTest::set_points(const std::vector<PointRow>& rows) {
    command::PointTable& t = command::mod_base().gPointTable;
    // Erasing first makes the rows replace the table instead of being appended to it.
    t.erase();
    for (const auto& r : rows)
        t.push_row({r[0], r[1], r[2], r[3]});
}

// Replaces the host's answer to ZolAddData. Each call takes the next add_calls value: refused
// calls get position -1 and the others get their call number. If add_calls starts at 0, refused
// {1} gives positions 0, -1, 2 for the first three additions.
void PlotTest::refuse_additions(std::set<int> refused) {
    host.sink().override_answer(ev::ZolAddData, [this, refused](std::span<Variant> a) {
        const int call = add_calls++;
        a[block::position].i4_value() = refused.count(call) ? -1 : call;
    });
}

// Only Enabled, NamePattern and Layer change here; MarkKind, FontName and the other fields keep
// what standard_state set, and tests change those directly.
void PlotTest::enable_condition(int k, const std::string& pattern, int32_t layer) {
    command::PlotCondition& c = command::mod_base().gConditions(k);
    c.Enabled = -1;
    c.NamePattern = pattern;
    c.Layer = layer;
}

}  // namespace command_test
