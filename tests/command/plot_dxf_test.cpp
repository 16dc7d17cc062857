// The plotted sample site leaves the host as DXF through the save request and comes back
// through the open request: a real DXF reader (ezdxf, run by the system's Python) finds no
// fault in the file and sees every entity with its kind, layer, colour, line type, place,
// text and text style; opened again, the file gives the host the same entities.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "command/user_command.h"
#include "host/files/dxf.h"
#include "plot_host.h"
#include "sample_site.h"
#include "tests/host/files/dxf_summary.h"
#include "tests/platform/test_support.h"

using command::mod_base;
using command_test::PlotTest;
using platform::com::Variant;
using test_dxf::read_with_ezdxf;
using test_dxf::Summary;

namespace {

std::string hex_rgb(int32_t rgb) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", rgb & 0xFF, (rgb >> 8) & 0xFF,
                  (rgb >> 16) & 0xFF);
    return buf;
}

const char* dxf_type(int32_t kind) {
    switch (kind) {
        case host::Record::kPoint:
            return "POINT";
        case host::Record::kLine:
        case host::Record::kSegment:
            return "LINE";
        case host::Record::kCircle:
            return "CIRCLE";
        case host::Record::kArc:
            return "ARC";
        default:
            return "TEXT";
    }
}

class DxfPlotTest : public PlotTest {
  protected:
    // The sample site plotted with two conditions on named layers (one name holding a
    // character layer names may not hold), one of them hidden, and a font of its own.
    void plot_site() {
        host::Drawing& d = host.drawing();
        d.layers[0].Name = "基準点";
        d.layers[3].Name = "境界/点";
        d.layers[4].Name = "既知点";
        d.layers[4].flag = 0;  // hidden
        d.layers[4].ColorNo = 3;
        command::ModBase& m = mod_base();
        enable_condition(0, "境界*", 4);
        m.gConditions(0).MarkKind = 3;
        enable_condition(1, "[基K]*", 5);
        m.gConditions(1).MarkKind = 6;
        m.gConditions(1).FontName = "IPAexGothic";
        m.gConditions(1).TextWidth = 80;
        const auto table = command::readers::read_text_table(command_test::kExamples / "site.csv");
        command_test::hand_over(table);
        command_test::centre_origin();
        m.gRotationAngle = 15;
        ASSERT_TRUE(command::UserCommand::PlotPoints());
    }

    bool save(const std::filesystem::path& file) {
        std::vector<Variant> args = {Variant::bstr(file.string())};
        return ctl->CallRequest("HostSaveZolwinDoc", args).i2_value() == -1;
    }
    bool open(const std::filesystem::path& file) {
        std::string name = file.string();
        int16_t dialog = 0, view = -1;
        Variant opened;
        return ctl->HostOpenZolwinDoc(name, dialog, view, opened) == -1;
    }
};

std::vector<host::EntityView> views(const host::Drawing& d) {
    std::vector<host::EntityView> out;
    d.for_each_entity([&](const host::EntityView& v) { out.push_back(v); });
    return out;
}

}  // namespace

TEST_F(DxfPlotTest, TheRealReaderSeesThePlotAsTheHostHoldsIt) {
    plot_site();
    const host::Drawing& d = host.drawing();
    test_support::TempDir dir;
    ASSERT_TRUE(save(dir / "site.dxf"));
    EXPECT_EQ(dir.file_count(), 1u);  // no temporary file left beside it
    const Summary s = read_with_ezdxf(dir / "site.dxf");

    EXPECT_EQ(s.audit_errors, 0);
    EXPECT_EQ(s.header.at("$INSUNITS"), "4");  // millimetres
    EXPECT_EQ(s.header.at("$ACADVER"), "AC1021");
    // The paper's frame on its own layer, the paper's corners as the limits.
    ASSERT_FALSE(s.entities.empty());
    EXPECT_EQ(s.entities[0][0], "LWPOLYLINE");
    EXPECT_EQ(s.entities[0][1], "用紙枠");
    const auto corner = [&](const std::string& name) {
        double x = NAN, y = NAN;
        std::sscanf(s.header.at(name).c_str(), "(%lf, %lf)", &x, &y);
        return std::pair{x, y};
    };
    EXPECT_EQ(corner("$LIMMIN"), std::pair(d.paper_org_x, d.paper_org_y - 297 / d.plot_scale));
    EXPECT_EQ(corner("$LIMMAX"), std::pair(d.paper_org_x + 420 / d.plot_scale, d.paper_org_y));

    // The layers by the host's names; the hidden one is off.
    EXPECT_EQ(s.layers.at("基準点")[1], "1");
    EXPECT_EQ(s.layers.at("境界_点")[1], "1");
    EXPECT_EQ(s.layers.at("既知点")[1], "0");
    EXPECT_EQ(s.layers.at("既知点")[0], hex_rgb(d.colors[3].rgb));

    const auto host_entities = views(d);
    ASSERT_EQ(s.entities.size(), host_entities.size() + 1);
    std::map<std::string, int> kinds;
    for (size_t i = 0; i < host_entities.size(); ++i) {
        const host::EntityView& v = host_entities[i];
        const auto& e = s.entities[i + 1];
        SCOPED_TRACE(std::string(dxf_type(v.kind)) + " " + std::string(v.text) + " at " +
                     std::to_string(v.position));
        ++kinds[e[0]];
        EXPECT_EQ(e[0], dxf_type(v.kind));
        const std::string layer(v.layer_name);
        EXPECT_EQ(e[1], layer == "境界/点" ? "境界_点" : layer);
        EXPECT_EQ(e[2], hex_rgb(v.rgb));
        EXPECT_EQ(e[3], v.line_type->Name);
        EXPECT_DOUBLE_EQ(std::stod(e[4]), v.x1);
        EXPECT_DOUBLE_EQ(std::stod(e[5]), v.y1);
        if (v.kind == host::Record::kCircle || v.kind == host::Record::kLine) {
            EXPECT_DOUBLE_EQ(std::stod(e[6]), v.kind == host::Record::kLine ? v.x2 : v.r);
        }
        if (!v.is_text()) continue;
        ASSERT_EQ(e.size(), 16u);
        EXPECT_EQ(e[9], v.text);
        EXPECT_NEAR(std::stod(e[10]), v.height / d.plot_scale, 1e-9);
        EXPECT_NEAR(std::stod(e[11]), v.width_factor, 1e-12);
        EXPECT_DOUBLE_EQ(std::stod(e[12]), v.angle);
        EXPECT_EQ(e[13], v.font);
        // The point name sits at its lower left, the elevation at its upper left.
        EXPECT_EQ(e[15], v.genten == 8 ? "3" : "0");
    }
    std::map<std::string, int> host_kinds;
    for (const auto& v : host_entities)
        ++host_kinds[dxf_type(v.kind)];
    EXPECT_EQ(kinds, host_kinds);
    EXPECT_GT(kinds["CIRCLE"], 20);
    EXPECT_GT(kinds["TEXT"], 40);
}

TEST_F(DxfPlotTest, OpenedAgainTheFileGivesTheSameEntities) {
    plot_site();
    const host::Drawing before = host.drawing();
    test_support::TempDir dir;
    ASSERT_TRUE(save(dir / "site.dxf"));
    // The saved document takes the file's name.
    EXPECT_EQ(host.drawing().doc_title, "site.dxf");

    ASSERT_TRUE(open(dir / "site.dxf"));
    const host::Drawing& after = host.drawing();
    EXPECT_EQ(after.doc_title, "site.dxf");
    EXPECT_EQ(after.document, before.document + 1);
    EXPECT_EQ(after.paper_type, before.paper_type);
    EXPECT_EQ(after.paper_direction, before.paper_direction);
    EXPECT_DOUBLE_EQ(after.plot_scale, before.plot_scale);
    EXPECT_DOUBLE_EQ(after.paper_org_x, before.paper_org_x);
    EXPECT_DOUBLE_EQ(after.paper_org_y, before.paper_org_y);
    for (int n : {1, 4, 5}) {
        const host::LayerEntry &was = before.layers[n - 1], &is = after.layers[n - 1];
        EXPECT_EQ(is.Name, was.Name) << n;
        EXPECT_EQ(is.flag, was.flag) << n;
        EXPECT_EQ(is.ColorNo, was.ColorNo) << n;
    }

    const auto a = views(before), b = views(after);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        const host::Record& was = before.entities[static_cast<size_t>(a[i].position)].rec;
        const host::Record& is = after.entities[static_cast<size_t>(b[i].position)].rec;
        EXPECT_EQ(is.id, was.id);
        EXPECT_EQ(is.Layer, was.Layer);
        EXPECT_EQ(is.color, was.color);
        EXPECT_EQ(is.ltype, was.ltype);
        EXPECT_EQ(is.width, was.width);
        EXPECT_EQ(is.flag & ~host::Record::kSelected, was.flag & ~host::Record::kSelected);
        // The geometry of the kind (the record also carries what earlier entities left in
        // the plot's shared record; no file format keeps that).
        EXPECT_EQ(is.x1, was.x1);
        EXPECT_EQ(is.y1, was.y1);
        if (was.id == host::Record::kLine) {
            EXPECT_EQ(is.x2, was.x2);
            EXPECT_EQ(is.y2, was.y2);
        }
        if (was.id == host::Record::kCircle) {
            EXPECT_EQ(is.r, was.r);
        }
        if (!was.is_text()) continue;
        EXPECT_EQ(is.Kaiten, was.Kaiten);
        EXPECT_EQ(is.text, was.text);
        EXPECT_EQ(is.atr01, was.atr01);
        EXPECT_EQ(is.genten, was.genten);
        EXPECT_DOUBLE_EQ(is.dbl[0], was.dbl[0]);
        EXPECT_NEAR(is.dbl[1], was.dbl[1], 1e-12);
    }
}
