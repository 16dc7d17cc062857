// The drawing as DXF: what the standard groups cannot carry travels as extended data, so
// every corner of a drawing reads back the same, and the file still passes a real reader's
// audit; texts and names survive the notations of the format; the reader turns a broken
// file into an error with its line, reads files of other programs, and a save or an open
// that fails leaves the files and the document as they were.
#include <unistd.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "host/files/dxf.h"
#include "tests/host/files/dxf_summary.h"
#include "tests/host/host_fixture.h"
#include "tests/platform/test_support.h"

using host::Drawing;
using host::Record;
using host_test::HostTest;
using platform::com::Variant;

namespace {

Record entity(int32_t id, int32_t layer, double x, double y) {
    Record r;
    r.id = id;
    r.Layer = layer;
    r.color = 1;
    r.ltype = 1;
    r.width = 1;
    r.x1 = x;
    r.y1 = y;
    return r;
}

Record text(const std::string& content, int16_t genten) {
    Record r = entity(Record::kText, 1, 10, 20);
    r.text = content;
    r.dbl[0] = 2.5;
    r.dbl[1] = 2;
    r.Kaiten = 30;
    r.atr01 = "IPAexGothic";
    r.genten = genten;
    return r;
}

// The live records of a drawing, in order.
std::vector<Record> records(const Drawing& d) {
    std::vector<Record> out;
    for (const auto& e : d.entities) {
        if (e.live()) out.push_back(e.rec);
    }
    return out;
}

// The groups of a DXF text, in order.
std::vector<std::pair<int, std::string>> groups_of(const std::string& text) {
    std::vector<std::pair<int, std::string>> out;
    std::istringstream in(text);
    std::string code, value;
    while (std::getline(in, code) && std::getline(in, value))
        out.emplace_back(std::stoi(code), value);
    return out;
}

// An object of a DXF file: its type and its groups by code (the first of each), and the
// keys of the host's extended data.
struct Object {
    std::string type;
    std::map<int, std::string> groups;
    std::set<std::string> keys;
};

// The objects of a section (ENTITIES, TABLES ...), in order.
std::vector<Object> objects_of(const std::string& text, const std::string& section) {
    std::vector<Object> out;
    bool in_section = false, extra = false;
    std::string last;
    for (const auto& [code, value] : groups_of(text)) {
        if (code == 2 && last == "SECTION") in_section = value == section;
        if (code == 0) {
            last = value;
            extra = false;
            if (value == "ENDSEC") in_section = false;
            if (in_section) out.push_back({value, {}, {}});
        } else if (in_section && !out.empty()) {
            if (code == 1001) extra = value == host::dxf::kApplication;
            if (extra && code == 1000) out.back().keys.insert(value);
            out.back().groups.try_emplace(code, value);
        }
    }
    return out;
}

// The file without the extended data of its entities: what a reader of the standard groups
// alone finds (the tables keep theirs).
std::string without_entity_data(const std::string& text) {
    std::string out;
    bool in_entities = false, extra = false;
    std::string last;
    for (const auto& [code, value] : groups_of(text)) {
        if (code == 2 && last == "SECTION") in_entities = value == "ENTITIES";
        if (code == 0) {
            last = value;
            extra = false;
        }
        if (in_entities && code == 1001) extra = true;
        if (!extra) out += std::to_string(code) + "\n" + value + "\n";
    }
    return out;
}

// A point variable of the header ($EXTMIN ...): its x and y.
std::pair<double, double> header_point(const std::string& text, const std::string& name) {
    const auto g = groups_of(text);
    for (size_t i = 0; i + 2 < g.size(); ++i) {
        if (g[i].first == 9 && g[i].second == name) {
            return {std::stod(g[i + 1].second), std::stod(g[i + 2].second)};
        }
    }
    ADD_FAILURE() << name;
    return {};
}

// A drawing with every kind and the attributes the standard groups give back wrongly or
// not at all.
Drawing corner_cases() {
    Drawing d;
    d.plot_scale = 1 / 250.0;
    d.paper_type = 3;
    d.paper_direction = 1;
    d.paper_org_x = -500;
    d.paper_org_y = 1000;
    d.layers[0].Name = "a";
    d.layers[1].Name = "A";  // the same name to a DXF reader
    d.layers[2].Name = "x<y>\tz";
    d.layers[2].flag = host::LayerEntry::kLocked;  // hidden and locked
    d.layers[3].Name = "";
    d.layers[3].ColorNo = 0;  // black, the table's second black
    d.layers[3].LTypeNo = 3;
    Record r = entity(Record::kPoint, 1, 1.5, -2.25);
    r.color = 0;
    d.add(r);
    r = entity(Record::kLine, 2, 0, 0);
    r.x2 = 1e6 / 3;
    r.y2 = -0.1;
    r.width = 12;  // beyond the lineweights
    r.ltype = 2;
    d.add(r);
    r = entity(Record::kSegment, 3, 1, 1);
    r.x2 = 2;
    r.flag = Record::kPackaged | Record::kSelected;
    r.ltype = 99;  // outside the table
    d.add(r);
    r = entity(Record::kCircle, 4, 5, 5);
    r.r = 0.125;
    r.color = 230;  // the same colour as 30
    r.ltype = 3;
    d.add(r);
    r = entity(Record::kArc, 777, 5, 5);  // a layer outside the table
    r.r = 3;
    r.sdeg = 300;
    r.edeg = 45.5;
    r.color = 500;  // outside the colour table
    d.add(r);
    d.add(text("境界1", 0));
    d.add(text("角度 ^ 100%", 10));
    d.add(text("90%%d a%%b", 6));         // what no reader may take for a degree sign
    d.add(text("tab\there\nline\r", 3));  // no alignment of the nine
    Record numeric = text("12.50", 8);
    numeric.id = Record::kText2;
    numeric.atr01 = "";
    numeric.Layer = 4;
    d.add(numeric);
    return d;
}

}  // namespace

TEST(Dxf, EveryCornerReadsBackTheSame) {
    const Drawing d = corner_cases();
    Drawing back;
    const auto summary = host::dxf::read_text(host::dxf::to_dxf(d), back);
    EXPECT_EQ(summary.entities, 10u);
    EXPECT_EQ(summary.skipped, 0u);

    EXPECT_EQ(back.plot_scale, d.plot_scale);
    EXPECT_EQ(back.paper_type, 3);
    EXPECT_EQ(back.paper_direction, 1);
    EXPECT_EQ(back.paper_org_x, -500);
    EXPECT_EQ(back.paper_org_y, 1000);
    for (int i = 0; i < 4; ++i) {
        const host::LayerEntry &was = d.layers[static_cast<size_t>(i)],
                               &is = back.layers[static_cast<size_t>(i)];
        EXPECT_EQ(is.Name, was.Name) << i;
        EXPECT_EQ(is.flag, was.flag) << i;
        EXPECT_EQ(is.ColorNo, was.ColorNo) << i;
        EXPECT_EQ(is.LTypeNo, was.LTypeNo) << i;
    }

    const auto a = records(d), b = records(back);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        const Record &was = a[i], &is = b[i];
        EXPECT_EQ(is.id, was.id);
        EXPECT_EQ(is.flag, was.flag & ~Record::kSelected);
        EXPECT_EQ(is.Layer, was.Layer);
        EXPECT_EQ(is.color, was.color);
        EXPECT_EQ(is.ltype, was.ltype);
        EXPECT_EQ(is.width, was.width);
        EXPECT_EQ(is.x1, was.x1);
        EXPECT_EQ(is.y1, was.y1);
        EXPECT_EQ(is.x2, was.x2);
        EXPECT_EQ(is.y2, was.y2);
        EXPECT_EQ(is.r, was.r);
        EXPECT_EQ(is.sdeg, was.sdeg);
        EXPECT_EQ(is.edeg, was.edeg);
        EXPECT_EQ(is.text, was.text);
        EXPECT_EQ(is.genten, was.genten);
        EXPECT_EQ(is.atr01, was.atr01);
        EXPECT_DOUBLE_EQ(is.dbl[0], was.dbl[0]);
        EXPECT_DOUBLE_EQ(is.dbl[1], was.dbl[1]);
        EXPECT_EQ(is.Kaiten, was.Kaiten);
    }
}

TEST(Dxf, TheCornersPassTheRealReadersAudit) {
    test_support::TempDir dir;
    host::dxf::save(corner_cases(), dir / "corners.dxf");
    const auto s = test_dxf::read_with_ezdxf(dir / "corners.dxf");
    EXPECT_EQ(s.audit_errors, 0);
    // Layer names the format allows, one per host layer, none lost to the others.
    for (const char* name : {"a", "A_2", "x_y__z", "レイヤ4", "レイヤ777", "用紙枠"})
        EXPECT_TRUE(s.layers.count(name)) << name;
    EXPECT_EQ(s.layers.at("x_y__z")[1], "0");  // hidden: off
    ASSERT_EQ(s.entities.size(), 11u);
    EXPECT_EQ(s.entities[7][9], "角度 ^ 100%");
    EXPECT_EQ(s.entities[1][2], "000000");  // black
    EXPECT_EQ(s.entities[5][2], "000000");  // no colour of the table: black
}

TEST(Dxf, MalformedFilesAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        uint64_t line;
        const char* says;
    };
    const Case cases[] = {
        {"", 0, "empty"},
        {"  0\nSECTION\n  2\nENTITIES\nPOINT\n", 5, "group code"},
        {"  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n 10\n", 7, "ends inside"},
        {"  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n 10\nabc\n  0\nENDSEC\n", 8, "number"},
        {"  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n 10\nnan\n", 8, "number"},
        {"  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 62\n1.5\n", 8, "whole number"},
        {"  5\nSECTION\n", 2, "group 0"},
        {"  0\nTABLE\n", 2, "SECTION"},
        {"AutoCAD Binary DXF\r\n\x1a", 1, "binary"},
    };
    for (const Case& c : cases) {
        Drawing d;
        try {
            host::dxf::read_text(c.text, d);
            ADD_FAILURE() << "read: " << c.text;
        } catch (const host::dxf::ReadError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // A value longer than any DXF value is no DXF either, and is not read whole: refused
    // with its line, from a text and from a file.
    const std::string huge = "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  1\n" +
                             std::string(64 * 1024 + 1, 'x') + "\n  0\nENDSEC\n  0\nEOF\n";
    test_support::TempDir dir;
    const auto file = dir.write("huge.dxf", huge);
    for (const bool from_file : {false, true}) {
        Drawing d;
        try {
            from_file ? host::dxf::open(file, d) : host::dxf::read_text(huge, d);
            ADD_FAILURE() << from_file;
        } catch (const host::dxf::ReadError& e) {
            EXPECT_EQ(e.line(), 8u) << from_file;
            EXPECT_NE(std::string(e.what()).find("line 8: a value longer than 64 KiB"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(Dxf, FilesOfOtherProgramsOpen) {
    // A file of the oldest kind: no header, no tables; texts in the old notations.
    const std::string file =
        "0\nSECTION\n2\nENTITIES\n"
        "0\nLINE\n8\n0\n62\n1\n10\n0\n20\n0\n11\n10.5\n21\n0\n"
        "0\nTEXT\n8\nWALLS\n10\n1\n20\n2\n40\n3.5\n1\n\\U+6E2C\\U+70B9 45%%d\n72\n1\n11\n4\n21\n5\n"
        "0\nLWPOLYLINE\n8\nWALLS\n90\n2\n10\n0\n20\n0\n10\n1\n20\n1\n"
        "0\nPOINT\n8\n0\n67\n1\n10\n7\n20\n7\n"
        "0\nENDSEC\n0\nEOF\n";
    Drawing d;
    const auto summary = host::dxf::read_text(file, d);
    EXPECT_EQ(summary.entities, 2u);
    EXPECT_EQ(summary.skipped, 1u);  // the polyline; the paper space's point is not the drawing's
    const auto r = records(d);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].id, Record::kLine);
    EXPECT_EQ(r[0].x2, 10.5);
    EXPECT_EQ(r[0].Layer, 1);
    EXPECT_EQ(d.layers[0].Name, "0");
    EXPECT_EQ(d.colors[static_cast<size_t>(r[0].color)].rgb & 0xFFFFFF, 0x0000FF);  // red
    EXPECT_EQ(r[1].id, Record::kText);
    EXPECT_EQ(r[1].Layer, 2);
    EXPECT_EQ(d.layers[1].Name, "WALLS");
    EXPECT_EQ(r[1].text, "測点 45\xC2\xB0");
    EXPECT_EQ(r[1].genten, 1);  // centred on its alignment point
    EXPECT_EQ(r[1].x1, 4);
    EXPECT_EQ(r[1].dbl[0], 3.5);

    // A file of the version before UTF-8, in code page 932, at 1:500 on A1.
    Drawing japanese;
    EXPECT_EQ(host::dxf::open(TESSARK_TEST_DATA "/../../fuzz/corpus/dxf_read/cp932.dxf", japanese)
                  .entities,
              2u);
    EXPECT_EQ(japanese.layers[0].Name, "境界");
    EXPECT_EQ(japanese.layers[0].flag, host::LayerEntry::kLocked);  // off and locked
    EXPECT_EQ(japanese.paper_type, 2);
    const auto j = records(japanese);
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[0].r, 1.25);
    EXPECT_EQ(j[0].x1, 1000);
    EXPECT_EQ(japanese.colors[static_cast<size_t>(j[0].color)].rgb & 0xFFFFFF, 0x0000FF);
    EXPECT_EQ(j[1].text, "測点");
    EXPECT_EQ(j[1].genten, 8);  // top left
    EXPECT_EQ(j[1].dbl[0], 2 * 0.002);
}

class DxfDocumentTest : public HostTest {
  protected:
    bool save(const std::string& name) {
        std::vector<Variant> args = {Variant::bstr(name)};
        return request("HostSaveZolwinDoc", args).i2_value() == -1;
    }
    bool open(const std::string& name) {
        std::string file = name;
        int16_t dialog = 0, view = -1;
        Variant opened;
        return ctl->HostOpenZolwinDoc(file, dialog, view, opened) == -1;
    }
    void plot_something() {
        rec().id = Record::kCircle;
        rec().x1 = 3;
        rec().r = 2;
        add_and_draw();
    }
};

TEST_F(DxfDocumentTest, AFailedSaveLeavesNothingAndReportsIt) {
    plot_something();
    test_support::TempDir dir;
    const std::string old_content = "an older file\n";
    dir.write("old.dxf", old_content);
    std::filesystem::create_directory(dir / "folder.dxf");
    std::vector<std::string> names = {
        (dir / "missing" / "plan.dxf").string(),
        (dir / "old.dxf" / "plan.dxf").string(),            // a file in place of the folder
        (dir / (std::string(252, 'n') + ".dxf")).string(),  // a name longer than any
        (dir / "folder.dxf").string(),                      // a folder by that name
    };
    // A folder nobody may write into; root writes anywhere but in the kernel's folders.
    test_support::TempDir locked;
    ::chmod(locked.path().c_str(), 0500);
    names.push_back(::geteuid() == 0 ? "/sys/plan.dxf" : (locked / "plan.dxf").string());
    for (const std::string& name : names) {
        EXPECT_FALSE(save(name)) << name;
        EXPECT_EQ(drawing().name, "") << name;  // the document keeps no name it was not saved as
    }
    ::chmod(locked.path().c_str(), 0700);
    EXPECT_EQ(locked.file_count(), 0u);
    EXPECT_EQ(dir.file_count(), 2u);  // the old file and the folder

    // The disk fills up half-way: the old file stays as it was, nothing else is left.
    for (int i = 0; i < 2000; ++i)
        plot_something();
    {
        test_support::FileSizeLimit limit(64 * 1024);
        EXPECT_FALSE(save((dir / "old.dxf").string()));
    }
    EXPECT_EQ(test_support::read_bytes(dir / "old.dxf"), old_content);
    EXPECT_EQ(dir.file_count(), 2u);
    EXPECT_EQ(drawing().saves, 0);

    // Saved over it for real, it holds the drawing.
    EXPECT_TRUE(save((dir / "old.dxf").string()));
    EXPECT_EQ(drawing().doc_title, "old.dxf");
    EXPECT_EQ(dir.file_count(), 2u);
    Drawing back;
    EXPECT_EQ(host::dxf::open(dir / "old.dxf", back).entities, 2001u);
    // A save without a name writes the document's own file again.
    EXPECT_TRUE(save(""));
    EXPECT_EQ(drawing().saves, 2);
}

TEST_F(DxfDocumentTest, AFileThatCannotBeOpenedLeavesTheDocument) {
    plot_something();
    test_support::TempDir dir;
    dir.write("broken.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n 10\nx\n");
    std::filesystem::create_directory(dir / "folder.dxf");
    for (const std::string& name : {(dir / "broken.dxf").string(), (dir / "none.dxf").string(),
                                    (dir / "folder.dxf").string()}) {
        EXPECT_FALSE(open(name)) << name;
        EXPECT_EQ(drawing().entities.size(), 1u);
        EXPECT_EQ(drawing().document, 1);
    }
    // Why the broken file did not open is in the host's debug output.
    const auto& debug = drawing().host.debug;
    EXPECT_EQ(std::count_if(debug.begin(), debug.end(),
                            [](const std::string& line) {
                                return line.find("broken.dxf: line 8: a number") !=
                                       std::string::npos;
                            }),
              1);

    // A file of its own opens: a new document in a view, named after it.
    ASSERT_TRUE(save((dir / "plan.DXF").string()));
    drawing().new_document(false);
    ASSERT_TRUE(open((dir / "plan.DXF").string()));
    EXPECT_EQ(drawing().entities.size(), 1u);
    EXPECT_TRUE(drawing().view_open);
    EXPECT_EQ(drawing().view_title, "plan.DXF:1");
}

// Every line type, colour, width, kind and reference point of the host (and numbers beyond
// its tables), one entity each: written and read back, each is itself again; and the
// extended data carries exactly what the standard groups alone do not give back.
TEST(Dxf, EveryNumberOfTheHostReadsBackTheSame) {
    struct Case {
        std::string what;
        Record rec;
    };
    std::vector<Case> cases;
    const auto add = [&](std::string what, Record r) { cases.push_back({std::move(what), r}); };
    for (int32_t kind : {Record::kPoint, Record::kLine, Record::kSegment, Record::kCircle,
                         Record::kArc, Record::kText, Record::kText2}) {
        Record r =
            kind == Record::kText || kind == Record::kText2 ? text("t", 0) : entity(kind, 1, 1, 2);
        r.id = kind;
        r.x2 = 4;
        r.r = 1;
        r.edeg = 90;
        add("kind " + std::to_string(kind), r);
    }
    for (int32_t color = -1; color <= Drawing::kColorCount; ++color) {
        Record r = entity(Record::kLine, 1, 0, 0);
        r.color = color;
        add("colour " + std::to_string(color), r);
    }
    for (int32_t ltype = 0; ltype <= Drawing::kLineTypeCount + 1; ++ltype) {
        Record r = entity(Record::kLine, 1, 0, 0);
        r.ltype = ltype;
        add("line type " + std::to_string(ltype), r);
    }
    for (int32_t width = 0; width <= Drawing::kWidthCount + 1; ++width) {
        Record r = entity(Record::kCircle, 1, 0, 0);
        r.r = 1;
        r.width = width;
        add("width " + std::to_string(width), r);
    }
    for (int16_t genten = -1; genten <= 12; ++genten)
        add("reference point " + std::to_string(genten), text("t", genten));

    Drawing d;
    for (const Case& c : cases)
        d.add(c.rec);
    const std::string file = host::dxf::to_dxf(d);
    Drawing back, standard;
    host::dxf::read_text(file, back);
    host::dxf::read_text(without_entity_data(file), standard);
    const auto is = records(back), from_groups = records(standard);
    auto written = objects_of(file, "ENTITIES");
    written.erase(written.begin());  // the paper's frame
    ASSERT_EQ(is.size(), cases.size());
    ASSERT_EQ(from_groups.size(), cases.size());
    ASSERT_EQ(written.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Record& was = cases[i].rec;
        const std::pair<const char*, int32_t Record::*> numbers[] = {
            {"kind", &Record::id},
            {"color", &Record::color},
            {"ltype", &Record::ltype},
            {"width", &Record::width},
        };
        for (const auto& [key, field] : numbers) {
            EXPECT_EQ(is[i].*field, was.*field) << key;
            EXPECT_EQ(from_groups[i].*field == was.*field, !written[i].keys.count(key)) << key;
        }
        if (was.is_text()) {
            EXPECT_EQ(is[i].genten, was.genten);
            EXPECT_EQ(from_groups[i].genten == was.genten, !written[i].keys.count("genten"));
        }
    }
}

// The host's named colours are written as the standard colours of their names, and a file
// of another program keeps its standard colours by number, its standard line types by name
// and its layer "0" when the host writes it again.
TEST(Dxf, FilesOfOtherProgramsKeepTheirStandardColoursLineTypesAndLayer0) {
    Drawing d;
    ASSERT_EQ(host::dxf::open(TESSARK_TEST_DATA "/host/other_program.dxf", d).entities, 9u);
    const auto r = records(d);
    ASSERT_EQ(r.size(), 9u);
    // DASHED, HIDDEN2, CENTER, DOTX2, PHANTOM, a pattern the host has no name for,
    // CONTINUOUS, the layer's (DASHED).
    const int32_t ltypes[] = {2, 2, 4, 3, 5, 1, 1, 2};
    // The host's green, yellow, light blue, purple, blue, grey; the layers' colours.
    const int32_t colors[] = {3, 5, 7, 6, 4, 8, 1, 2};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(r[i].ltype, ltypes[i]) << i;
        EXPECT_EQ(r[i].color, colors[i]) << i;
    }
    EXPECT_EQ(d.layers[0].Name, "0");
    EXPECT_EQ(d.layers[1].Name, "WALLS");

    const std::string again = host::dxf::to_dxf(d);
    auto entities = objects_of(again, "ENTITIES");
    entities.erase(entities.begin());  // the paper's frame
    ASSERT_EQ(entities.size(), 9u);
    const char* indices[] = {"3", "2", "4", "6", "5", "8"};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(entities[i].groups[62], indices[i]) << i;
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(entities[i].groups[8], "0") << i;
    std::vector<std::string> layers;
    for (const Object& o : objects_of(again, "TABLES")) {
        if (o.type == "LAYER") layers.push_back(o.groups.at(2));
    }
    EXPECT_EQ(std::count(layers.begin(), layers.end(), "0"), 1) << layers.size();
    EXPECT_EQ(std::count(layers.begin(), layers.end(), "0_1"), 0);

    Drawing back;
    host::dxf::read_text(again, back);
    const auto b = records(back);
    ASSERT_EQ(b.size(), r.size());
    for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(b[i].ltype, r[i].ltype) << i;
        EXPECT_EQ(b[i].color, r[i].color) << i;
        EXPECT_EQ(b[i].Layer, r[i].Layer) << i;
    }
    EXPECT_EQ(back.layers[0].Name, "0");
}

// A file cut short, wherever the cut falls, is refused with the line it ends on, and the
// document keeps nothing of it: no entity, no layer, no paper.
TEST(Dxf, AFileCutShortIsRefusedAndNothingOfItKept) {
    Drawing d;
    d.layers[0].Name = "測点";
    Record c = entity(Record::kCircle, 1, 10, 20);
    c.r = 2;
    d.add(c);
    d.add(text("名前", 0));
    const std::string whole = host::dxf::to_dxf(d);
    std::vector<size_t> ends = {0};  // where each line ends, after its line feed
    for (size_t i = 0; i < whole.size(); ++i) {
        if (whole[i] == '\n') ends.push_back(i + 1);
    }
    const size_t lines = ends.size() - 1;
    const auto line_of = [&](const std::string& value) {
        const auto at = whole.find("\n" + value + "\n");
        return static_cast<size_t>(std::count(whole.begin(), whole.begin() + at, '\n')) + 2;
    };
    struct Cut {
        const char* where;
        size_t lines;  // the lines kept
    };
    const Cut cuts[] = {
        {"inside the header", line_of("$EXTMIN")},
        {"after the tables", line_of("BLOCKS")},
        {"after a circle's type", line_of("CIRCLE")},
        {"after the circle", line_of("TEXT") - 1},
        {"inside a group", line_of("TEXT") + 1},
        {"after the entities", line_of("OBJECTS") - 2},
        {"before the EOF", lines - 2},
        {"the EOF's code without its value", lines - 1},
    };
    const auto refused = [&](size_t kept) {
        Drawing into;
        into.plot_scale = 0.5;
        const std::string text = whole.substr(0, ends[kept]);
        try {
            host::dxf::read_text(text, into);
            ADD_FAILURE() << "read";
        } catch (const host::dxf::ReadError& e) {
            EXPECT_EQ(e.line(), kept) << e.what();
        }
        EXPECT_EQ(into.entities.size(), 0u);
        EXPECT_EQ(into.layers[0].Name, "レイヤ1");
        EXPECT_EQ(into.plot_scale, 0.5);
        EXPECT_EQ(into.paper_org_x, Drawing().paper_org_x);
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.where);
        refused(cut.lines);
    }
    for (size_t kept = 0; kept < lines; ++kept) {
        SCOPED_TRACE(kept);
        refused(kept);
    }
    Drawing complete;
    EXPECT_EQ(host::dxf::read_text(whole, complete).entities, 2u);
}

// Texts come back as they were, backslashes and all; the header's extents are the
// entities', a text or a line taking no radius from the circle before it.
TEST(Dxf, TextsAndExtentsAreWhatTheDrawingHolds) {
    const char* texts[] = {"\\U+0041",  "C:\\図面\\1.dxf", "\\",        "\\\\U+0041",
                           "a\\M+8140", "DEL \x7F",        "%%c ^J \\P"};
    Drawing d;
    for (const char* t : texts)
        d.add(text(t, 0));
    Drawing back;
    host::dxf::read_text(host::dxf::to_dxf(d), back);
    const auto r = records(back);
    ASSERT_EQ(r.size(), std::size(texts));
    for (size_t i = 0; i < r.size(); ++i)
        EXPECT_EQ(r[i].text, texts[i]);

    // Far from the paper, so that it does not count.
    Drawing plot;
    Record circle = entity(Record::kCircle, 1, 1e6, 1e6);
    circle.r = 100;
    plot.add(circle);
    Record name = text("名前", 0);
    name.x1 = name.y1 = 1e6 + 500;
    name.r = 100;  // what the record kept from the circle
    plot.add(name);
    Record line = entity(Record::kLine, 1, 1e6 + 600, 1e6);
    line.x2 = 1e6 + 700;
    line.y2 = 1e6 - 50;
    line.r = 100;
    plot.add(line);
    const std::string file = host::dxf::to_dxf(plot);
    EXPECT_EQ(header_point(file, "$EXTMAX"), std::pair(1e6 + 700, 1e6 + 500));
    const auto [x, y] = header_point(file, "$EXTMIN");
    EXPECT_EQ(x, std::min(1e6 - 100, plot.paper_org_x));
    EXPECT_EQ(y, std::min(1e6 - 100, plot.paper_org_y - 297 / plot.plot_scale));
}
