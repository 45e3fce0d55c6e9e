// Whole faces and hands against the pixels real GDI drew for the same
// operations.  Each golden case in tests/golden/face/ is a design, a client
// size and a time ("# case" lines, see face_cases.h); NAME.ops holds the
// operations the face code gave for it when the golden was made and
// NAME.expected the oracle's pixels (make.sh there regenerates both).  The
// test checks that the face code still gives those operations and that the
// software canvas draws the oracle's pixels from them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "face_cases.h"
#include "render/software_canvas.h"

namespace sorika {
namespace {

struct GoldenCase {
    std::string header;
    std::string ops;                // the operations after the header line
    std::vector<std::string> rows;  // the oracle's rows, unpacked
};

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// A row of runs "VALUE" or "VALUE*COUNT" back into its cells, written as the
// oracle writes them (mask characters side by side, hex cells with spaces).
std::string Unpack(const std::string& packed, bool hex) {
    std::istringstream in(packed);
    std::string run, row;
    while (in >> run) {
        const auto star = run.find('*');
        const std::string value = run.substr(0, star);
        const int count = star == std::string::npos ? 1 : std::stoi(run.substr(star + 1));
        for (int i = 0; i < count; ++i) {
            if (hex && !row.empty()) row += ' ';
            row += value;
        }
    }
    return row;
}

std::vector<GoldenCase> LoadGoldens(const std::string& name) {
    const std::string base = std::string(SORIKA_TEST_DATA) + "/golden/face/" + name;
    std::vector<GoldenCase> cases;
    for (const auto& line : ReadLines(base + ".ops")) {
        if (line.rfind("# case", 0) == 0) {
            cases.push_back({line, "", {}});
        } else if (!cases.empty()) {
            cases.back().ops += line + '\n';
        }
    }
    std::size_t index = 0;
    std::string previous;
    bool hex = false;
    for (const auto& line : ReadLines(base + ".expected")) {
        if (line.rfind("# case", 0) == 0) {
            index = 0;
            for (auto& c : cases) {
                if (c.header == line && c.rows.empty()) break;
                ++index;
            }
            hex = line.find("out=hex") != std::string::npos;
            previous.clear();
            continue;
        }
        if (index >= cases.size()) continue;
        const std::string row = line == "=" ? previous : Unpack(line, hex);
        cases[index].rows.push_back(row);
        previous = row;
    }
    return cases;
}

// Drawn span by span, or with the spans gathered and painted row by row.
std::vector<std::string> Render(const FaceCase& c, bool gatherRows) {
    Image image(c.width, c.height, 0);  // black, as the first build finds it
    SoftwareCanvas canvas(image);
    if (gatherRows) canvas.BeginRows();
    DrawFaceCase(canvas, c);
    if (gatherRows) canvas.EndRows();
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::vector<std::string> rows;
    for (int y = 0; y < image.height; ++y) {
        std::string row;
        for (int x = 0; x < image.width; ++x) {
            const Pixel p = image.at(x, y) & 0xFFFFFFu;
            if (c.hex) {
                char cell[8];
                std::snprintf(cell, sizeof cell, "%s%06X", x ? " " : "", static_cast<unsigned>(p));
                row += cell;
            } else {
                const COLORREF colour = ToColorRef(p);
                row += p == 0 ? '.' : colour < 36 ? digits[colour] : '#';
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// Where two images first differ, and in how many rows.
std::string Difference(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    int rows = 0;
    std::string first;
    for (std::size_t y = 0; y < want.size() && y < got.size(); ++y) {
        if (got[y] == want[y]) continue;
        if (rows++ == 0) {
            std::size_t x = 0;
            while (x < got[y].size() && x < want[y].size() && got[y][x] == want[y][x])
                ++x;
            first = "row " + std::to_string(y) + " from text column " + std::to_string(x) +
                    "\n got: " + got[y] + "\nwant: " + want[y];
        }
    }
    return std::to_string(rows) + " rows differ; first at " + first;
}

void CheckGoldens(const std::string& name) {
    const auto cases = LoadGoldens(name);
    ASSERT_FALSE(cases.empty()) << name;
    for (const auto& g : cases) {
        const auto c = ParseFaceCase(g.header);
        ASSERT_TRUE(c.has_value()) << g.header;
        // The face code still draws the operations the golden was made from.
        EXPECT_EQ(FaceCaseOps(*c), g.ops) << g.header;
        ASSERT_EQ(g.rows.size(), static_cast<std::size_t>(c->height)) << g.header;
        for (const bool gatherRows : {false, true}) {
            const auto got = Render(*c, gatherRows);
            EXPECT_TRUE(got == g.rows) << g.header << (gatherRows ? " (rows gathered)" : "") << "\n"
                                       << Difference(got, g.rows);
        }
    }
}

TEST(FaceGolden, HandsOfEveryShapeThicknessAndSize) { CheckGoldens("hands"); }

TEST(FaceGolden, EveryPatternWithFrameAndTicks) { CheckGoldens("faces"); }

}  // namespace
}  // namespace sorika
