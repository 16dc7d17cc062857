// The host's print: with a print folder, a print or a preview puts the paper there as a PDF
// page the size of the paper, with the plot where it lies on the paper (read back with the
// system's PDF tools), Japanese texts in an embedded font, and the print settings of scale,
// area and colour applied; without one, nothing is printed; a print that cannot be written
// says why and leaves nothing.
#include <cstdio>
#include <fstream>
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
        if (!host::pdf::available()) GTEST_SKIP() << "built without cairo";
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
