// The host's line-type, width and colour tables read and written whole by their numbers,
// and its pick dialogs answering what the host's user picks.
#include "host/answers/answers.h"
#include "tests/host/host_fixture.h"

using namespace host_test;
using platform::com::Variant;

// Line type 2, width 4 and colour 3 have preset entries, and each write below must leave the
// entry's other fields as they were.
TEST_F(HostTest, TableEntriesChangeOnlyTheFieldsSet) {
    EXPECT_EQ(request("HostGetLtypePenStyle", {L(2)}).i4_value(), 1);
    EXPECT_EQ(request("HostGetWidthName", {L(4)}).str_value(), "0.35");
    EXPECT_EQ(request("HostGetPenWidth", {L(4)}).i4_value(), 35);

    // Only PenStyle changes; the first pen value, the name and the number stay.
    EXPECT_TRUE(ask("HostSetLtypePenStyle", {L(2), L(7)}));
    const host::LineTypeEntry& dashed = *drawing().line_type(2);
    EXPECT_EQ(dashed.PenStyle, 7);
    EXPECT_EQ(dashed.Pen[0], 30);
    EXPECT_EQ(dashed.Name, "破線");
    EXPECT_EQ(dashed.id, 2);

    // The name and pen width change independently; PenWidthDot does not follow the new width of
    // 40.
    EXPECT_TRUE(ask("HostSetWidthName", {L(4), S("太線")}));
    EXPECT_TRUE(ask("HostSetPenWidth", {L(4), L(40)}));
    EXPECT_EQ(drawing().width(4)->Name, "太線");
    EXPECT_EQ(drawing().width(4)->PenWidth, 40);
    EXPECT_EQ(drawing().width(4)->PenWidthDot, 4);

    // The control masks the colour; the output colour goes back as the host had it.
    const int32_t output = drawing().color(3)->rgbOutput;
    // The top byte 0x12 is dropped, leaving 0x345678, while rgbOutput keeps the value read just
    // before.
    EXPECT_TRUE(ask("HostSetColorRgb", {L(3), L(0x12345678)}));
    EXPECT_EQ(drawing().color(3)->rgb, 0x345678);
    EXPECT_EQ(drawing().color(3)->rgbOutput, output);
    int32_t width = 0, rgb = 0, rgb_out = 0;
    // Entry 2 answers through the three references. Its stored RGB carries a high byte, which
    // comes back masked as 0x0000FF.
    EXPECT_TRUE(ask("HostGetColorEntry",
                    {L(2), Variant::ref(width), Variant::ref(rgb), Variant::ref(rgb_out)}));
    EXPECT_EQ(width, 1);
    EXPECT_EQ(rgb, 0x0000FF);
    // Width, RGB and output colour are written together, and the entry's name is untouched.
    EXPECT_TRUE(ask("HostSetColorEntry", {L(5), L(3), L(0x010203), L(0x0A0B0C)}));
    EXPECT_EQ(drawing().color(5)->PenWidth, 3);
    EXPECT_EQ(drawing().color(5)->rgbOutput, 0x0A0B0C);
    EXPECT_EQ(drawing().color(5)->Name, "黄");
}

// Table numbers start at 1: width 17 answers an empty name, and line type 0 answers pen style 0.
TEST_F(HostTest, TableWritesOutsideTheTablesOrLimitsAreRefused) {
    const auto before = drawing().widths;
    EXPECT_EQ(request("HostGetWidthName", {L(17)}).str_value(), "");
    EXPECT_EQ(request("HostGetLtypePenStyle", {L(0)}).i4_value(), 0);
    // Width 0 does not exist, a 256-character name is too long and -1 is no width, so all three
    // writes are refused.
    request("HostSetPenWidth", {L(0), L(5)});
    request("HostSetWidthName", {L(3), S(std::string(256, 'x'))});
    request("HostSetPenWidth", {L(3), L(-1)});
    // Every width entry is compared with the copy taken first, so a write that lands on any entry
    // is caught.
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(drawing().widths[i].PenWidth, before[i].PenWidth) << i;
        EXPECT_EQ(drawing().widths[i].Name, before[i].Name) << i;
    }
    // Colours 256 and -1 lie outside the table; entry 255 is compared with a fresh drawing's
    // preset.
    request("HostSetColorRgb", {L(256), L(1)});
    request("HostSetColorRgb", {L(-1), L(1)});
    EXPECT_EQ(drawing().color(255)->rgb, host::Drawing().color(255)->rgb);
}

// Each pick dialog answers the preset in DialogAnswers, and the position arguments do not change
// it.
TEST_F(HostTest, PickDialogsAnswerWhatTheUserPicks) {
    host::DialogAnswers& user = drawing().dialog;
    user.layer_pick = 12;
    user.ltype_pick = 3;
    user.width_pick = 5;
    user.colour_pick = 4;
    EXPECT_EQ(request("HostGetLayerfromDialog", {L(100), L(200)}).i4_value(), 12);
    EXPECT_EQ(request("HostGetLtypefromDialog", {L(100), L(200)}).i4_value(), 3);
    EXPECT_EQ(request("HostGetWidthfromDialog", {L(100), L(200)}).i4_value(), 5);
    int32_t rgb = 0;
    // The colour pick also returns its RGB through the reference: 0xFF0000 for colour 4.
    EXPECT_EQ(request("HostGetColorRgbfromDialog", {L(1), L(2), Variant::ref(rgb)}).i4_value(), 4);
    EXPECT_EQ(rgb, 0xFF0000);

    // The attribute dialog shows what it is given; the user accepts it.
    int32_t layer = 7, color = 2, ltype = 1, width = 1, group = 3, segment = 0, fill = 0, page = 0;
    double height = 2.5, thickness = 0;
    std::string name;
    // All eleven values travel by reference so that the dialog can write each one back; its answer
    // is a short.
    const auto show = [&] {
        return request("HostAtrfromDialog",
                       {Variant::ref(layer), Variant::ref(color), Variant::ref(ltype),
                        Variant::ref(width), Variant::ref(group), Variant::ref(segment),
                        Variant::ref(height), Variant::ref(thickness), Variant::ref(fill),
                        Variant::ref(page), Variant::ref(name)})
            .i2_value();
    };
    // When accepted, the dialog fills the empty name from layer 7 and hands the other values back
    // unchanged.
    EXPECT_EQ(show(), 1);
    EXPECT_EQ(name, "レイヤ7");
    EXPECT_EQ(layer, 7);
    EXPECT_EQ(group, 3);
    EXPECT_EQ(height, 2.5);
    // A result of 0 makes the same call answer 0.
    user.attribute_result = 0;
    EXPECT_EQ(show(), 0);
}
