// face-ops: writes the oracle operations of face cases, for the face goldens
// and for timing the same faces with GDI.
//
//   face-ops < cases
//
// Each input line "# case W H HH:MM key=value..." (see tests/face_cases.h) is
// written back, followed by that case's operations and its output line.  Two
// more keys turn a case into a timing block for the oracle instead:
//   bench=N      the drawing inside "bench N" ... "end", no output line
//   what=face    the face build (the default)
//   what=paint   a paint: the face image (the oracle's test image of the
//                client size stands in for it) copied out, then the hands
//   what=step    the slider step: the face build, then a paint
#include <iostream>
#include <sstream>
#include <string>

#include "../tests/face_cases.h"

namespace {

using namespace sorika;

void WriteBench(const FaceCase& c, int passes, const std::string& what) {
    const DialGeometry g = ComputeDialGeometry({0, 0, c.width, c.height});
    OpsRecorder ops(false);
    ops.Append("size " + std::to_string(c.width) + ' ' + std::to_string(c.height) + " 0x000000");
    Image picture;
    const bool withPicture = c.pictureWidth > 0 && what == "face";
    if (withPicture) {
        picture = MakeTestImage(c.pictureWidth, c.pictureHeight);
        ops.Append("testimage " + std::to_string(c.pictureWidth) + ' ' + std::to_string(c.pictureHeight));
    } else if (what != "face") {
        ops.Append("testimage " + std::to_string(c.width) + ' ' + std::to_string(c.height));
    }
    ops.Append("bench " + std::to_string(passes));
    if (what != "paint") BuildFace(ops, c.design, g, withPicture ? &picture : nullptr);
    if (what != "face") {
        const Image face(c.width, c.height);
        ops.SetClipRectangle(0, 0, c.width, c.height);  // the window has no clip
        ops.CopyImage(c.width, c.height, face);
        DrawHands(ops, g, c.design, c.hour, c.minute);
    }
    ops.Append("end");
    std::cout << ops.text();
}

}  // namespace

int main() {
    std::string line;
    int status = 0;
    while (std::getline(std::cin, line)) {
        if (line.empty()) continue;
        // Take out the timing keys; the rest is the case.
        std::istringstream words(line);
        std::string word, rest, what = "face";
        int passes = 0;
        while (words >> word) {
            if (word.rfind("bench=", 0) == 0) passes = std::atoi(word.c_str() + 6);
            else if (word.rfind("what=", 0) == 0) what = word.substr(5);
            else rest += (rest.empty() ? "" : " ") + word;
        }
        const auto c = ParseFaceCase(rest);
        if (!c || (what != "face" && what != "paint" && what != "step")) {
            std::cerr << "face-ops: not a case: " << line << '\n';
            status = 1;
            continue;
        }
        std::cout << line << '\n';
        if (passes > 0) WriteBench(*c, passes, what);
        else std::cout << FaceCaseOps(*c);
    }
    return status;
}
