// The reference host as a drawing: what it keeps and answers when the control's requests
// reach it, and that nonsense from a caller never breaks it.
#include <cmath>
#include <limits>
#include <set>

#include "host/answers/answers.h"
#include "host/files/svg.h"
#include "tests/host/host_fixture.h"

using host::Drawing;
using host_test::HostTest;
using platform::com::Variant;

namespace {

// Names the control call once so that each layer check below reads as one expression.
std::string layer_name(control::ZolOptCmd120& ctl, int32_t no) {
    return ctl.HostGetLayerName(no);
}

}  // namespace

// Until a drawing is opened the control has no view, yet entities added meanwhile are still kept.
TEST_F(HostTest, NoViewUntilADrawingIsOpened) {
    EXPECT_EQ(ctl->HostGetView(), 0);
    rec().id = 1;
    // The entity goes in at position 0, and the loop below checks that a failed open leaves it
    // there.
    EXPECT_EQ(ctl->HostAddData(), 0);

    // A file the host cannot read, or its file dialog (no user to pick): nothing opens.
    for (auto [name, dialog] : {std::pair<const char*, int16_t>{"plan.zol", 0}, {"", -1}}) {
        // A named file that cannot be read fails the same way as dialog -1 with no user: the call
        // answers 0 and writes 0 over the true preset in opened.
        std::string file = name;
        int16_t show_dialog = dialog, view = -1;
        Variant opened = Variant::boolean(true);
        EXPECT_EQ(ctl->HostOpenZolwinDoc(file, show_dialog, view, opened), 0) << name;
        EXPECT_EQ(opened.i2_value(), 0);
        EXPECT_EQ(ctl->HostGetView(), 0);
        EXPECT_EQ(drawing().entities.size(), 1u);
    }

    // A new, unnamed drawing in a view replaces the document; it counts as opened anew.
    std::string file;
    int16_t dialog = 0, view = -1;
    Variant opened;
    EXPECT_EQ(ctl->HostOpenZolwinDoc(file, dialog, view, opened), -1);
    EXPECT_EQ(opened.i2_value(), -1);
    EXPECT_NE(ctl->HostGetView(), 0);
    EXPECT_TRUE(drawing().entities.empty());
}

TEST_F(HostTest, PaperSizeFollowsTypeAndDirection) {
    struct Case {
        int32_t type, direction;
        double w, h;
    };
    // Type n gives the ISO A(n-1) sheet in millimetres, in landscape for direction 0. Direction 1
    // swaps width and height, so type 4 is 420 by 297 or 297 by 420.
    const Case cases[] = {{1, 0, 1189, 841}, {2, 0, 841, 594},  {3, 0, 594, 420}, {4, 0, 420, 297},
                          {5, 0, 297, 210},  {1, 1, 841, 1189}, {4, 1, 297, 420}, {5, 1, 210, 297}};
    for (const auto& c : cases) {
        int32_t type = c.type, direction = c.direction;
        ctl->HostSetPaperType(type);
        ctl->HostSetPaperDirection(direction);
        double w = 0, h = 0;
        ctl->HostGetPaperSize(w, h);
        EXPECT_EQ(w, c.w) << "type " << c.type << " direction " << c.direction;
        EXPECT_EQ(h, c.h) << "type " << c.type << " direction " << c.direction;
    }
    // Types and directions the host does not know leave the paper as it was.
    for (int32_t bad : {0, 6, -1}) {
        ctl->HostSetPaperType(bad);
        EXPECT_EQ(drawing().paper_type, 5);
    }
    for (int32_t bad : {2, -1}) {
        ctl->HostSetPaperDirection(bad);
        EXPECT_EQ(drawing().paper_direction, 1);
    }
}

TEST_F(HostTest, KeepsThePlotSettingsAndZoomsToThePaper) {
    // What the plot sends for A3 at 1:500, then its zoom to the paper.
    int32_t direction = 0, type = 4;
    // org_y is the paper's top in drawing units: 297 mm at 1:500 is 148500.
    double zero = 0, zero2 = 0, org_x = 0, org_y = 297 * 500.0, scale = 1 / 500.0, factor = 1;
    ctl->HostSetPaperDirection(direction);
    ctl->HostSetPaperType(type);
    ctl->HostSetOrg(zero, zero2);
    ctl->HostSetPaperOrg(org_x, org_y);
    ctl->HostSetPlotScale(scale);
    ctl->HostSetPlotFactor(factor);
    EXPECT_EQ(drawing().paper_org_y, 148500);
    EXPECT_EQ(drawing().plot_scale, 1 / 500.0);

    // The zoom divides the paper size by the scale: 420/(1/500) = 210000 wide and 297/(1/500) =
    // 148500 high. The window therefore runs from (0,0) to (210000,148500).
    const double s = ctl->HostGetPlotScale();
    double ox = 0, oy = 0, w = 0, h = 0;
    ctl->HostGetPaperOrg(ox, oy);
    ctl->HostGetPaperSize(w, h);
    double x1 = ox, y1 = oy - h / s, x2 = ox + w / s, y2 = oy;
    ctl->HostSetWindow(x1, y1, x2, y2);
    // This is the first refresh, so the count becomes 1.
    ctl->HostRefresh();
    const host::Window& win = drawing().window;
    EXPECT_DOUBLE_EQ(win.x1, 0);
    EXPECT_DOUBLE_EQ(win.y1, 0);
    EXPECT_DOUBLE_EQ(win.x2, 210000);
    EXPECT_DOUBLE_EQ(win.y2, 148500);
    EXPECT_EQ(drawing().refreshes, 1);

    // A scale or factor a drawing cannot use is refused; the old one stays.
    for (double bad : {0.0, -2.0, std::nan(""), HUGE_VAL}) {
        // Zero, negative, NaN and infinite values are each refused for both the scale and the
        // factor.
        double v = bad;
        ctl->HostSetPlotScale(v);
        ctl->HostSetPlotFactor(v);
    }
    EXPECT_EQ(drawing().plot_scale, 1 / 500.0);
    EXPECT_EQ(drawing().plot_factor, 1);
    // A window that shows the view to a person hears every refresh, also after a new
    // document has replaced the drawing.
    int heard = 0;
    // The callback sits on the drawing, and new_document(true) keeps it, so both refreshes reach
    // it.
    drawing().refreshed = [&heard] { ++heard; };
    ctl->HostRefresh();
    drawing().new_document(true);
    ctl->HostRefresh();
    EXPECT_EQ(heard, 2);
    // Cleared because the callback holds a reference to a local counter that goes out of scope
    // with the test.
    drawing().refreshed = nullptr;
}

TEST_F(HostTest, AddedEntitiesAreStampedGroupedAndDrawn) {
    // The undo step becomes 1 and HostNewGroup(0) hands out group 1, and both are stamped on the
    // entities added after.
    ctl->HostIncNumberUndo();
    int32_t zero = 0;
    rec().group = ctl->HostNewGroup(zero);
    rec().id = 3;
    rec().x1 = 100;
    rec().y1 = 200;
    rec().r = 300;
    rec().Layer = 12;
    EXPECT_EQ(add_and_draw(), 0);
    // The record is not cleared, so the line keeps the circle's layer and group and gains x2.
    rec().id = 2;
    rec().x2 = 400;
    EXPECT_EQ(add_and_draw(), 1);
    // The plot's Draw of 1 (not -1) goes out as 0: the entity is not drawn again.
    int32_t n = 1;
    int16_t one = 1;
    ctl->HostDrawObject(n, one);

    ASSERT_EQ(drawing().entities.size(), 2u);
    const host::Entity& circle = drawing().entities[0];
    EXPECT_EQ(circle.rec.id, 3);
    EXPECT_EQ(circle.rec.r, 300);
    EXPECT_EQ(circle.rec.Layer, 12);
    EXPECT_EQ(circle.rec.group, 1);
    // created counts up with each added entity: 1 for the circle and 2 for the line.
    EXPECT_EQ(circle.created, 1);
    EXPECT_EQ(circle.undo_step, 1);
    EXPECT_EQ(circle.draws, 1);
    EXPECT_EQ(drawing().entities[1].created, 2);
    EXPECT_EQ(drawing().entities[1].draws, 1);

    // Groups: the next free number, or the one asked for.
    int32_t ten = 10;
    // After group 1 the next free number is 2. Asking for 10 gives 10, and the next free number
    // after that is 11, one past the largest, not 3.
    EXPECT_EQ(ctl->HostNewGroup(zero), 2);
    EXPECT_EQ(ctl->HostNewGroup(ten), 10);
    EXPECT_EQ(ctl->HostNewGroup(zero), 11);
    EXPECT_EQ(drawing().groups, (std::vector<int32_t>{1, 2, 10, 11}));
}

TEST_F(HostTest, RecordsComeBackAsTheyWereAdded) {
    // A text keeps its style; a line its four further attributes.
    ctl->HostGetCurrentTextAtr();
    rec().text = "No.1 境界";
    rec().x1 = 5;
    rec().genten = 8;
    rec().Kaiten = 45;
    rec().ts_nodec = 3;
    rec().Layer = 7;
    const int32_t text_at = ctl->HostAddData();
    // Cleared so that the text's style does not carry into the line's record.
    rec().ClearRecord();
    rec().id = 2;
    rec().x2 = 9;
    rec().atrid = 1;
    rec().refno = 4;
    rec().ts_takasa = 2;  // a line's text height travels, but does not come back
    const int32_t line_at = ctl->HostAddData();

    rec().ClearRecord();
    get_data(text_at);
    EXPECT_EQ(rec().id, 5);
    EXPECT_EQ(rec().text, "No.1 境界");
    EXPECT_EQ(rec().genten, 8);
    EXPECT_EQ(rec().Kaiten, 45);
    EXPECT_EQ(rec().Layer, 7);
    // Height 2.5 was never set on the record; it came from the style loaded before the text was
    // added.
    EXPECT_EQ(rec().ts_takasa, 2.5);
    EXPECT_EQ(rec().ts_nodec, 3);
    EXPECT_EQ(rec().ts_Fontname, "ゴシック");

    get_data(line_at);
    EXPECT_EQ(rec().id, 2);
    EXPECT_EQ(rec().x2, 9);
    EXPECT_EQ(rec().atrid, 1);
    EXPECT_EQ(rec().refno, 4);
    // The line's height is kept in its first double and is not returned as text height.
    EXPECT_EQ(rec().ts_takasa, 0);
    EXPECT_EQ(drawing().entities[static_cast<size_t>(line_at)].rec.dbl[0], 2);

    // No entity there: the host answers nothing and the record holds the block's zeros.
    get_data(99);
    EXPECT_EQ(rec().id, 0);
    EXPECT_EQ(rec().x2, 0);
}

TEST_F(HostTest, WorkBufferIsSeparateAndUnstamped) {
    // Added to the work buffer, the entity answers position 0 there, leaves the drawing empty and
    // gets no creation stamp.
    rec().id = 1;
    rec().x1 = 3;
    EXPECT_EQ(ctl->CallRequest("HostAddDataWBZ", {}).i4_value(), 0);
    EXPECT_TRUE(drawing().entities.empty());
    ASSERT_EQ(drawing().work.size(), 1u);
    EXPECT_EQ(drawing().work[0].created, 0);
    rec().ClearRecord();
    Variant n = Variant::i4(0);
    // Position 0 is read from the work buffer, not from the drawing.
    ctl->CallRequest("HostGetDataWBZ", std::span<Variant>(&n, 1));
    EXPECT_EQ(rec().id, 1);
    EXPECT_EQ(rec().x1, 3);
}

TEST_F(HostTest, DeletedEntitiesAreGone) {
    rec().id = 1;
    ctl->HostAddData();
    // HostDeleteData answers -1 when it deletes and 0 when there is nothing at that position.
    auto del = [&](int32_t at) {
        Variant n = Variant::i4(at);
        return ctl->CallRequest("HostDeleteData", std::span<Variant>(&n, 1)).i2_value();
    };
    EXPECT_EQ(del(0), -1);
    EXPECT_EQ(del(0), 0);  // already deleted
    EXPECT_EQ(del(5), 0);
    EXPECT_EQ(del(-1), 0);
    // x1 is set first so that the zeros below show that reading a deleted slot overwrote it.
    rec().x1 = 8;
    get_data(0);
    EXPECT_EQ(rec().id, 0);
    EXPECT_EQ(rec().x1, 0);
}

TEST_F(HostTest, ActiveAttributesRoundTrip) {
    rec().Layer = 3;
    rec().segment = 4;
    rec().color = 5;
    rec().ltype = 6;
    rec().width = 7;
    rec().page = 8;
    rec().group = 9;
    // Set copies the record's attributes into the host, and Get copies them back after the record
    // is cleared. Three of the seven are checked.
    ctl->CallRequest("HostSetActiveAtr", {});
    rec().ClearRecord();
    ctl->CallRequest("HostGetActiveAtr", {});
    EXPECT_EQ(rec().Layer, 3);
    EXPECT_EQ(rec().color, 5);
    EXPECT_EQ(rec().group, 9);
}

TEST_F(HostTest, LayerTableHas200NamedLayers) {
    // Layers run from 1 to 200; 0 and 201 have no name.
    EXPECT_EQ(layer_name(*ctl, 1), "レイヤ1");
    EXPECT_EQ(layer_name(*ctl, 200), "レイヤ200");
    EXPECT_EQ(layer_name(*ctl, 0), "");
    EXPECT_EQ(layer_name(*ctl, 201), "");

    // Renaming keeps everything else of the entry.
    host::LayerEntry& seven = *drawing().layer(7);
    seven.flag = 3;
    seven.ColorNo = 9;
    seven.Height = 1.5;
    int32_t no = 7;
    std::string name = "道路";
    // The rename answers -1 on success and keeps the flag, colour, height and number.
    EXPECT_EQ(ctl->HostSetLayerName(no, name), -1);
    EXPECT_EQ(seven.Name, "道路");
    EXPECT_EQ(seven.flag, 3);
    EXPECT_EQ(seven.ColorNo, 9);
    EXPECT_EQ(seven.Height, 1.5);
    EXPECT_EQ(seven.id, 7);
}

TEST_F(HostTest, ColourTableCarriesHighBytesThatTheControlMasks) {
    // The table keeps a high byte of 0x02 in entry 2, and the control's answer drops it.
    EXPECT_EQ(drawing().colors[2].rgb & 0xFF000000, 0x02000000);
    int32_t red = 2, green = 3;
    EXPECT_EQ(ctl->HostGetColorRgb(red), 0x0000FF);
    EXPECT_EQ(ctl->HostGetColorRgb(green), 0x00A000);
    int32_t none = 256;
    // Colour 256 lies outside the table and answers 0.
    EXPECT_EQ(ctl->HostGetColorRgb(none), 0);

    // With no chooser set, the dialog answers colour_pick whatever the position.
    drawing().dialog.colour_pick = 7;
    int32_t x = 10, y = 20;
    EXPECT_EQ(ctl->HostGetColorfromDialog(x, y), 7);
}

TEST_F(HostTest, APersonPicksTheColourInTheChooser) {
    // What the person does in the chooser, in turn: pick 12, cancel, pick 30, cancel.
    std::vector<std::optional<int32_t>> picks{12, std::nullopt, 30, std::nullopt};
    std::vector<std::array<int32_t, 3>> asked;
    drawing().dialog.colour_pick = 7;
    // Each call records its position and the previous pick, then hands out the next scripted
    // answer.
    drawing().dialog.colour_chooser = [&](int32_t x, int32_t y, int32_t last) {
        asked.push_back({x, y, last});
        const std::optional<int32_t> pick = picks.front();
        picks.erase(picks.begin());
        return pick;
    };
    int32_t x = 10, y = 20;
    // The first call sees last = 7, the preset colour_pick.
    EXPECT_EQ(ctl->HostGetColorfromDialog(x, y), 12);
    // Cancelled: no colour of the table; the pick stays the last one.
    EXPECT_EQ(ctl->HostGetColorfromDialog(x, y), -1);
    int32_t rgb = 0;
    EXPECT_EQ(request("HostGetColorRgbfromDialog",
                      {Variant::i4(300), Variant::i4(400), Variant::ref(rgb)})
                  .i4_value(),
              30);
    // The RGB returned is the table's entry 30.
    EXPECT_EQ(rgb, drawing().color(30)->rgb);
    // Cancelled, the caller's RGB value stays as it gave it.
    rgb = 0x123456;
    EXPECT_EQ(request("HostGetColorRgbfromDialog",
                      {Variant::i4(300), Variant::i4(400), Variant::ref(rgb)})
                  .i4_value(),
              -1);
    EXPECT_EQ(rgb, 0x123456);
    // The last pick moves only on a real pick: 7, then 12, still 12 after the cancel, then 30.
    const std::vector<std::array<int32_t, 3>> expected{
        {10, 20, 7}, {10, 20, 12}, {300, 400, 12}, {300, 400, 30}};
    EXPECT_EQ(asked, expected);
}

TEST_F(HostTest, TextStyleIsTheHostsUntilSet) {
    // The host's own style answers until one is set.
    ctl->HostGetCurrentTextAtr();
    EXPECT_EQ(rec().id, 5);
    EXPECT_EQ(rec().ts_takasa, 2.5);
    EXPECT_EQ(rec().ts_Fontname, "ゴシック");

    rec().ts_takasa = 4;
    rec().style = 2;
    rec().ts_Fontname = "明朝";
    // HostSetCurrentTextAtr takes height, style and font from the record, and the clear below
    // shows they come back from the host.
    ctl->CallRequest("HostSetCurrentTextAtr", {});
    rec().ClearRecord();
    ctl->HostGetCurrentTextAtr();
    EXPECT_EQ(rec().ts_takasa, 4);
    EXPECT_EQ(rec().style, 2);
    EXPECT_EQ(rec().ts_Fontname, "明朝");

    // The text dialog answers -1 by default, and text_style_result 0 changes its answer.
    EXPECT_EQ(ctl->CallRequest("HostTextAtrFromDialog", {}).i2_value(), -1);
    drawing().dialog.text_style_result = 0;
    EXPECT_EQ(ctl->CallRequest("HostTextAtrFromDialog", {}).i2_value(), 0);
}

TEST_F(HostTest, RecordingCanBeSwitchedOff) {
    // With recording off the entity is still added, but no event reaches the event list.
    host.sink().set_recording(false);
    rec().id = 1;
    EXPECT_EQ(ctl->HostAddData(), 0);
    EXPECT_EQ(drawing().entities.size(), 1u);
    EXPECT_TRUE(host.events().empty());
}

TEST(ReferenceHost, RecordingOnlyHostAnswersItsVersionAlone) {
    // A VersionOnly host answers the version request and nothing else, so the plot scale and view
    // come back as 0.
    host::ReferenceHost recorder(host::ReferenceHost::Answers::VersionOnly);
    auto ctl = control::ZolOptCmd120::create();
    recorder.attach(ctl.get(), control::DIID___ZolOptCmd120);
    std::string version;
    ctl->HostGetZolVersion(version);
    EXPECT_EQ(version, recorder.version());
    // The version is stored in a module-wide global, so it is cleared at the end to keep it from
    // reaching later tests.
    control::ZolOptModule120::gHostVersion = version;
    EXPECT_EQ(ctl->HostGetPlotScale(), 0);
    EXPECT_EQ(ctl->HostGetView(), 0);
    // The control is released first, then the recorder detaches.
    ctl.reset();
    recorder.release();
    control::ZolOptModule120::gHostVersion.clear();
}

// Events the host answers, sent with arguments a caller might get wrong.
class NonsenseTest : public HostTest {
  protected:
    // Renders the drawing as SVG and appends every counter, name and setting the events could
    // touch. Equal snapshots before and after therefore mean nothing changed.
    std::string snapshot() {
        const Drawing& d = drawing();
        return host::to_svg(d) + std::to_string(d.entities.size()) + "/" +
               std::to_string(d.work.size()) + "/" + std::to_string(d.groups.size()) + "/" +
               std::to_string(d.undo_step) + "/" + std::to_string(d.refreshes) + "/" +
               std::to_string(d.clock) + "/" + d.layers[0].Name + d.text_style.ts_Fontname +
               std::to_string(d.active.Layer) + std::to_string(d.view_open) + "/" + more(d);
    }
    // What the option-command families keep besides.
    static std::string more(const Drawing& d) {
        // Adds the state the first part leaves out: the per-layer flags, a sample field from each
        // settings family, and the sizes of the host's lists and stacks.
        std::string out;
        for (const auto& l : d.layers)
            out += std::to_string(l.flag);
        const host::ActiveAttributes& a = d.active;
        for (double v :
             {double(a.color), double(a.ltype), double(a.width), double(a.group), double(a.segment),
              a.Height, a.Thickness, double(a.fillcolor), d.view.grid_x, d.view.select_x1,
              double(d.view.width_px), double(d.frame.color), d.host.print.dLeft, d.input.last_x,
              double(d.host.env.SearchDot), double(d.line_types[1].PenStyle),
              double(d.widths[1].PenWidth), double(d.colors[1].rgb)}) {
            out += "," + std::to_string(v);
        }
        return out + "/" + std::to_string(d.drag.size()) + "/" + std::to_string(d.doubles.size()) +
               "/" + std::to_string(d.host.numbered.size()) + "/" +
               std::to_string(d.host.profile_entries) + "/" + std::to_string(d.host.debug.size()) +
               "/" + d.name + d.doc_title + d.view_title + d.host.env.InitDrawing + "/" +
               std::to_string(d.document) + std::to_string(int(d.input.pending)) + d.input.prompt +
               std::to_string(d.layer_stack.size()) + std::to_string(d.active_stack.size());
    }
};

TEST_F(NonsenseTest, WrongCountsAndKindsAreIgnored) {
    // Each listed event goes out with one filler repeated, so every argument has the same wrong
    // kind.
    const platform::com::DispId ids[] = {
        host::ev::ZolGetPlotScale,      host::ev::ZolSetPlotScale,
        host::ev::ZolSetPaperType,      host::ev::ZolSetPaperDirection,
        host::ev::ZolGetPaperSize,      host::ev::ZolGetPaperOrg,
        host::ev::ZolSetPaperOrg,       host::ev::ZolSetPlotFactor,
        host::ev::ZolNewGroup,          host::ev::ZolDrawObject,
        host::ev::ZolIncNumberUndo,     host::ev::ZolGetLayerStr,
        host::ev::ZolGetColorStr,       host::ev::ZolGetColorfromDialog,
        host::ev::ZolOpenZolwinDoc,     host::ev::ZolRefresh,
        host::ev::ZolSetWindow,         host::ev::ZolSetOrg,
        host::ev::ZolSetLayerStr,       host::ev::ZolGetView,
        host::ev::ZolGetData,           host::ev::ZolAddData,
        host::ev::ZolGetActiveAtr,      host::ev::ZolSetCreateDate,
        host::ev::ZolGetDataWBZ,        host::ev::ZolAddDataWBZ,
        host::ev::ZolDeleteData,        host::ev::ZolSetActiveAtr,
        host::ev::ZolTextAtrFromDialog, host::ev::ZolGetCurrentTextAtr,
        host::ev::ZolSetCurrentTextAtr};
    // An entity at position 0 gives the record events something to overwrite or delete if a wrong
    // call got through.
    rec().id = 5;
    ctl->HostAddData();
    const std::string before = snapshot();
    // No event of the host takes strings, Booleans or objects in every place.
    const Variant fillers[] = {Variant::bstr("x"), Variant::boolean(true), Variant(),
                               Variant::error(0)};
    for (auto id : ids) {
        // The counts 58, 59 and 60 surround the 58 parameters of a record block and its position
        // argument.
        for (size_t count : {1u, 2u, 4u, 7u, 9u, 28u, 29u, 58u, 59u, 60u}) {
            for (const auto& filler : fillers) {
                send(id, std::vector<Variant>(count, filler));
            }
        }
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(NonsenseTest, AlmostRightEventsChangeNothing) {
    rec().id = 1;
    ctl->HostAddData();
    const std::string before = snapshot();

    // A record block with one parameter of the wrong kind: no entity, and a negative
    // position, not the 0 the control presets (it would stamp and draw entity 0).
    std::vector<int32_t> i4s(60);
    std::vector<double> r8s(60);
    std::vector<int16_t> i2s(60);
    std::vector<std::string> strs(60);
    std::vector<Variant> block;
    auto ref_of = [&](char kind, size_t i) {
        switch (kind) {
            case 'l':
                return Variant::ref(i4s[i]);
            case 'd':
                return Variant::ref(r8s[i]);
            case 'i':
                return Variant::ref(i2s[i]);
            default:
                return Variant::ref(strs[i]);
        }
    };
    // One letter per block parameter: l for 32-bit integers, d for doubles, i for shorts and s for
    // strings.
    const std::string kinds =
        "llllllllllll"
        "ddddddddd"
        "ll"
        "s"
        "ii"
        "ddddd"
        "ddddd"
        "iiiiiiiiiiiiiiiiiiiii"
        "s";
    ASSERT_EQ(kinds.size(), host::kRecordBlockSize);
    for (size_t i = 0; i < kinds.size(); ++i)
        block.push_back(ref_of(i == 23 ? 'l' : kinds[i], i));  // text sent as an integer
    // The position comes back through i4s[58], right after the 58 block parameters.
    block.push_back(Variant::ref(i4s[58]));
    for (auto id : {host::ev::ZolAddData, host::ev::ZolAddDataWBZ}) {
        // Reset before each send so that -1 shows the host wrote the position.
        i4s[58] = 0;
        send(id, block);
        EXPECT_EQ(i4s[58], -1) << id;
    }

    // Positions that do not exist, values the host cannot keep.
    int32_t far = std::numeric_limits<int32_t>::max(), minus = -1, one = 1;
    int16_t draw = 1, result = 5;
    double nan = std::nan(""), zero = 0;
    // Positions past the end and below zero leave the draw, date and delete calls without effect.
    send(host::ev::ZolDrawObject, {Variant::ref(far), Variant::ref(draw)});
    send(host::ev::ZolDrawObject, {Variant::ref(minus), Variant::ref(draw)});
    send(host::ev::ZolSetCreateDate, {Variant::ref(far), Variant::ref(one)});
    send(host::ev::ZolDeleteData, {Variant::ref(minus), Variant::ref(result)});
    // result was preset to 5, so 0 shows the host answered that nothing was deleted.
    EXPECT_EQ(result, 0);
    // NaN and zero scales, a NaN paper origin and a NaN window corner are all refused.
    send(host::ev::ZolSetPlotScale, {Variant::ref(nan)});
    send(host::ev::ZolSetPlotScale, {Variant::ref(zero)});
    send(host::ev::ZolSetPaperOrg, {Variant::ref(nan), Variant::ref(zero)});
    send(host::ev::ZolSetWindow,
         {Variant::ref(zero), Variant::ref(nan), Variant::ref(zero), Variant::ref(zero)});
    // The layer number as a double.
    std::string name = "x";
    double no = 1;
    int32_t a = 0, b = 0, c = 0, d = 0, e = 0;
    double h = 0, t = 0;
    // The layer number arrives as a double, and the event changes nothing.
    send(host::ev::ZolSetLayerStr,
         {Variant::ref(no), Variant::ref(a), Variant::ref(b), Variant::ref(c), Variant::ref(d),
          Variant::ref(e), Variant::ref(h), Variant::ref(t), Variant::ref(name)});
    EXPECT_EQ(snapshot(), before);

    // Group numbers do not run past the largest one.
    int32_t group = 0;
    // The largest group number can be asked for and is given.
    send(host::ev::ZolNewGroup, {Variant::ref(far), Variant::ref(group)});
    EXPECT_EQ(group, far);
    group = 0;
    int32_t next = 0;
    // After the largest number there is no next free one, so 0 comes back.
    send(host::ev::ZolNewGroup, {Variant::ref(next), Variant::ref(group)});
    EXPECT_EQ(group, 0);
}

TEST_F(NonsenseTest, EveryAnsweredEventIgnoresWrongShapes) {
    rec().id = 5;
    ctl->HostAddData();
    // An arc and a set flag give the snapshot more state that a wrong event could disturb.
    request("HostCreateArc",
            {Variant::r8(1), Variant::r8(1), Variant::r8(1), Variant::r8(0), Variant::r8(90)});
    request("HostSetFlag", {Variant::i4(0), Variant::i4(1), Variant::boolean(true)});
    const std::string before = snapshot();
    // Events whose every argument is a string take strings.
    const std::set<platform::com::DispId> all_strings = {
        host::ev::ZolSetProfileString, host::ev::ZolGetProfileString,
        host::ev::ZolDebugPrint,       host::ev::ZolSetInitDrawing,
        host::ev::ZolGetInitDrawing,   host::ev::ZolGetStartDrv,
        host::ev::ZolGetStartPath,     224};
    const Variant fillers[] = {Variant::bstr("x"), Variant::boolean(true), Variant(),
                               Variant::error(0)};
    int answered = 0;
    // Every id from 1 to 400 that has a default answer receives 1 to 60 copies of each filler.
    for (platform::com::DispId id = 1; id <= 400; ++id) {
        if (!host.sink().has_default(id)) continue;
        ++answered;
        for (size_t count = 1; count <= 60; ++count) {
            for (const auto& filler : fillers) {
                // Strings are the right kind for these events, so the string filler is skipped
                // there.
                if (filler.type() == platform::com::VT_BSTR && all_strings.count(id)) continue;
                send(id, std::vector<Variant>(count, filler));
            }
        }
    }
    // More than 300 ids are answered, so the loop covers the host's events rather than a handful.
    EXPECT_GT(answered, 300);
    EXPECT_EQ(snapshot(), before);
}
