// The host's print: with a print folder, a print or a preview puts the paper there as a PDF
// page the size of the paper, with the plot where it lies on the paper (read back with the
// system's PDF tools), Japanese texts in an embedded font, and the print settings of scale,
// area and colour applied; without one, nothing is printed; a print that cannot be written
// says why and leaves nothing; what cannot be drawn on the paper is left out and counted, a
// character the font lacks prints as its stand-in, and a print's memory does not grow with
// the drawing.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <regex>

#include "host/files/pdf.h"
#include "tests/host/host_fixture.h"
#include "tests/platform/test_support.h"

using host_test::HostTest;
using host_test::L;
using host_test::R;
using host_test::TempDir;

namespace {

// What a command printed on its standard output; fails the test when it did not run.
std::string output_of(const std::string& command) {
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    std::string text;
    if (!pipe) return text;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe))
        text.append(buf, n);
    EXPECT_EQ(::pclose(pipe), 0) << command << "\n" << text;
    return text;
}

// The left edge of a word on the page (points from the left), from pdftotext's boxes; -1
// when the word is not there.
double word_left(const std::filesystem::path& pdf, const std::string& word) {
    const std::string boxes = output_of("pdftotext -bbox '" + pdf.string() + "' -");
    std::smatch m;
    const std::regex re("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>" + word + "</word>");
    return std::regex_search(boxes, m, re) ? std::stod(m[1].str()) : -1;
}

// How many pixels of the page rendered at 72 dots per inch are clearly red.
int red_pixels(const std::filesystem::path& pdf) {
    const std::string ppm = pdf.string() + ".ppm";
    output_of("pdftoppm -r 72 -singlefile '" + pdf.string() + "' '" + pdf.string() + "'");
    const std::string bytes = test_support::read_bytes(ppm);
    // P6, width, height, 255, then the pixels.
    size_t at = 0;
    for (int fields = 0; fields < 4; ++fields) {
        at = bytes.find_first_of(" \n", at) + 1;
    }
    int red = 0;
    for (size_t i = at; i + 2 < bytes.size(); i += 3) {
        const auto c = [&](size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
        red += c(0) > c(1) + 50 && c(0) > c(2) + 50;
    }
    return red;
}

}  // namespace

class PdfTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        if (!host::pdf::available()) GTEST_SKIP() << "built without PDF output";
        // A3 landscape at 1:100, the paper's upper-left corner at 0, 29700: the drawing's
        // 1 m is the paper's centimetre.
        int32_t type = 4, direction = 0;
        double ox = 0, oy = 29700, scale = 0.01;
        ctl->HostSetPaperType(type);
        ctl->HostSetPaperDirection(direction);
        ctl->HostSetPaperOrg(ox, oy);
        ctl->HostSetPlotScale(scale);
        // A red circle in the paper's middle, a label 100 mm from the left edge.
        rec().id = 3;
        rec().color = 2;
        rec().x1 = 21000;
        rec().y1 = 14850;
        rec().r = 1000;
        add_and_draw();
        ctl->HostGetCurrentTextAtr();
        rec().id = 5;
        rec().text = "境界1";
        rec().x1 = 10000;
        rec().y1 = 20000;
        rec().ts_takasa = 5;
        rec().ts_Fontname = "ＭＳ 明朝";  // no font of this system: the host picks one
        add_and_draw();
    }
    void print_direct() { request("HostSendPrintDirect"); }

    // Runs `job` in a process of its own, which ends with the job's status: a job that does
    // not end within the time fails the test instead of hanging it.
    static void in_a_process(const std::function<int()>& job, int seconds, int& status) {
        const pid_t child = ::fork();
        if (child == 0) {
            int code = 99;
            try {
                code = job();
            } catch (...) {
                code = 98;
            }
            ::_exit(code);
        }
        int raw = 0;
        for (int i = 0; i < seconds * 10 && ::waitpid(child, &raw, WNOHANG) == 0; ++i)
            ::usleep(100'000);
        if (::waitpid(child, &raw, WNOHANG) == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &raw, 0);
            FAIL() << "the job did not end within " << seconds << " seconds";
        }
        ASSERT_TRUE(WIFEXITED(raw));
        status = WEXITSTATUS(raw);
    }
};

TEST_F(PdfTest, WithoutAFolderNothingIsPrinted) {
    print_direct();
    request("HostSendPrintPreview");
    EXPECT_EQ(drawing().host.print.prints, 1);
    EXPECT_EQ(drawing().host.print.previews, 1);
    EXPECT_TRUE(drawing().host.debug.empty());
}

TEST_F(PdfTest, APrintIsThePaperWithThePlotWhereItLies) {
    TempDir dir;
    drawing().host.print_folder = dir.path().string();
    print_direct();
    request("HostSendPrintPreview");
    request("HostSendPrintSetup");  // the setup dialog prints nothing
    print_direct();
    const auto first = dir.path() / "無題-1.pdf";
    for (const char* name : {"無題-1.pdf", "無題-preview-1.pdf", "無題-2.pdf"})
        EXPECT_TRUE(std::filesystem::exists(dir.path() / name)) << name;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);

    const std::string info = output_of("pdfinfo '" + first.string() + "'");
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       1190.55 x 841.89 pts (A3)"), std::string::npos) << info;
    const std::string fonts = output_of("pdffonts '" + first.string() + "'");
    EXPECT_NE(fonts.find("IPAexMincho"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find(" yes yes "), std::string::npos) << fonts;  // embedded, a subset
    // The label 100 mm from the paper's left edge.
    EXPECT_NEAR(word_left(first, "境界1"), 100 * 72 / 25.4, 1);
    EXPECT_GT(red_pixels(first), 10);
}

TEST_F(PdfTest, ThePrintSettingsOfScaleAreaAndColourApply) {
    TempDir dir;
    drawing().host.print_folder = dir.path().string();
    host::PrintSettings& p = drawing().host.print;
    // Half the plot's scale: the label halfway to the paper's upper-left corner.
    p.ScaleMode = 1;
    p.PlotScalePrint = 0.5;
    print_direct();
    EXPECT_NEAR(word_left(dir.path() / "無題-1.pdf", "境界1"), 50 * 72 / 25.4, 1);
    // In black: no red left.
    p.ScaleMode = 0;
    p.ColorMode = 1;
    print_direct();
    EXPECT_EQ(red_pixels(dir.path() / "無題-2.pdf"), 0);
    EXPECT_NEAR(word_left(dir.path() / "無題-2.pdf", "境界1"), 100 * 72 / 25.4, 1);
    // Only the area around the circle: the label is cut off.
    p.ColorMode = 0;
    p.nPrintArea = 1;
    p.dPrintX1 = 19000;
    p.dPrintY1 = 12000;
    p.dPrintX2 = 23000;
    p.dPrintY2 = 17000;
    print_direct();
    EXPECT_EQ(word_left(dir.path() / "無題-3.pdf", "境界1"), -1);
    EXPECT_GT(red_pixels(dir.path() / "無題-3.pdf"), 10);
}

TEST_F(PdfTest, APrintThatCannotBeWrittenSaysWhyAndLeavesNothing) {
    TempDir dir;
    drawing().host.print_folder = (dir.path() / "missing").string();
    print_direct();
    ASSERT_FALSE(drawing().host.debug.empty());
    EXPECT_NE(drawing().host.debug.back().find("cannot print to"), std::string::npos);
    drawing().host.print_folder = dir.path().string();
    {
        test_support::FileSizeLimit limit(2000);
        print_direct();
    }
    EXPECT_NE(drawing().host.debug.back().find("無題-2.pdf"), std::string::npos);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
}

// What cannot be drawn on the paper (a circle of radius 1e300 whose ring crosses the page, a
// text 1e300 mm high) is left out and counted in the print's message; a circle of that
// radius about the page lies wholly off it; the rest prints, at once.
TEST_F(PdfTest, WhatCannotBeDrawnOnThePaperIsLeftOutAndCountedAndTheRestPrints) {
    TempDir dir;
    drawing().host.print_folder = dir.path().string();
    const auto add = [&](int32_t kind, double x, double y, double r, double height) {
        host::Record rec = drawing().new_record(kind);
        rec.x1 = x;
        rec.y1 = y;
        rec.r = r;
        rec.dbl[0] = height;
        rec.text = "X";
        drawing().add(rec);
    };
    add(host::Record::kCircle, 21000, 14850, 1e300, 0);
    add(host::Record::kCircle, 21000, 14850 - 1e300, 1e300, 0);
    add(host::Record::kText, 21000, 14850, 0, 1e300);
    int status = -1;
    in_a_process(
        [&] {
            print_direct();
            const auto& debug = drawing().host.debug;
            return debug.size() == 1 &&
                           debug.back() == "printed " + (dir.path() / "無題-1.pdf").string() +
                                               ": left out 2 entities too large or too far to "
                                               "draw on the paper"
                       ? 0
                       : 1;
        },
        30, status);
    EXPECT_EQ(status, 0) << "1: not the message of two left out; 98: the print failed";
    const auto file = dir.path() / "無題-1.pdf";
    EXPECT_NEAR(word_left(file, "境界1"), 100 * 72 / 25.4, 1);
    EXPECT_GT(red_pixels(file), 10);
    EXPECT_EQ(host::pdf::describe({}), "");
    EXPECT_EQ(host::pdf::describe({1}),
              "left out 1 entity too large or too far to draw on the paper");
}

// A character the font lacks: the diameter sign (what DXF's %%c becomes) prints as the
// letter Ø of the font, not as the font's box for a missing glyph, and reads back as itself.
TEST_F(PdfTest, ADiameterSignTheFontLacksPrintsAsTheLetterItStandsFor) {
    TempDir dir;
    const auto print_text = [&](const std::string& text, const std::string& name) {
        host::Drawing d = drawing().next_document(false);
        host::Record rec = d.new_record(host::Record::kText);
        rec.text = text;
        rec.dbl[0] = 20;
        rec.x1 = 100;
        rec.y1 = 150;
        d.add(rec);
        const auto file = dir.path() / name;
        host::pdf::print(d, file);
        output_of("pdftoppm -r 72 -singlefile '" + file.string() + "' '" + file.string() + "'");
        return test_support::read_bytes(file.string() + ".ppm");
    };
    const std::string diameter = print_text("⌀", "diameter.pdf");
    EXPECT_EQ(diameter, print_text("Ø", "letter.pdf"));
    EXPECT_NE(diameter, print_text(" ", "blank.pdf"));
    EXPECT_NE(output_of("pdftotext '" + (dir.path() / "diameter.pdf").string() + "' -").find("⌀"),
              std::string::npos);
}

// A print takes no more memory for a large drawing than for a small one: with no more
// address space than the process holds and 64 MiB, a drawing of 300,000 entities (a plot of
// 100,000 points: mark, name, elevation) prints.
TEST_F(PdfTest, APrintsMemoryDoesNotGrowWithTheDrawing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves address space of its own";
#endif
    TempDir dir;
    for (int i = 0; i < 100'000; ++i) {
        const double x = 1000 + (i % 400) * 100, y = 1000 + (i / 400) * 100;
        host::Record mark = drawing().new_record(host::Record::kCircle);
        mark.x1 = x;
        mark.y1 = y;
        mark.r = 30;
        drawing().add(mark);
        host::Record name = drawing().new_record(host::Record::kText);
        name.x1 = x;
        name.y1 = y;
        name.dbl[0] = 1.5;
        name.text = "境界" + std::to_string(i);
        drawing().add(name);
        name.text = std::to_string(10 + i % 1000 / 100.0);
        drawing().add(name);
    }
    int status = -1;
    in_a_process(
        [&] {
            // What the process has mapped now, and 64 MiB.
            std::ifstream maps("/proc/self/status");
            size_t kib = 0;
            for (std::string line; std::getline(maps, line);) {
                if (line.starts_with("VmSize:")) kib = std::stoul(line.substr(7));
            }
            const rlimit limit{(kib + 64 * 1024) * 1024, (kib + 64 * 1024) * 1024};
            if (kib == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) return 2;
            host::pdf::print(drawing(), dir.path() / "large.pdf");
            return 0;
        },
        120, status);
    EXPECT_EQ(status, 0) << "98: the print failed for want of memory";
    EXPECT_NE(output_of("pdfinfo '" + (dir.path() / "large.pdf").string() + "'").find("Pages:"),
              std::string::npos);
}
