// One drawing case of the face goldens: a design, a client size and a time,
// written as one line
//     # case W H HH:MM pattern=P frame=F tick=T shape=S thick=N [picture=WxH] [out=hex]
// and the oracle operations that draw it: the face image as the first build
// finds it (black), the face, then the hands over it, then the output
// ("mask", or "hex" for faces holding a picture, whose colours a mask cannot
// name).  The pattern colours are 1 to 4, ticks 5, frame 6, hands 7, so a
// mask names every pixel exactly.  The picture is the oracle's test image.
// Shared by the golden test and tools/face-ops, which writes the goldens'
// operations.
#pragma once

#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>

#include "instruments/ops_recorder.h"
#include "render/dial.h"
#include "render/face.h"

namespace sorika {

struct FaceCase {
    int width = 0;
    int height = 0;
    int hour = 0;
    int minute = 0;
    DesignRecord design{};
    int pictureWidth = 0;  // 0: no picture loaded
    int pictureHeight = 0;
    bool hex = false;
};

inline DesignRecord GoldenDesign() {
    DesignRecord d{};
    for (int i = 0; i < 4; ++i)
        d.colour[i] = static_cast<COLORREF>(i + 1);
    d.tickColour = 5;
    d.frameColour = 6;
    d.handColour = 7;
    return d;
}

// Reads the words after "# case"; nullopt when the line is not a case.
inline std::optional<FaceCase> ParseFaceCase(const std::string& line) {
    std::istringstream in(line);
    std::string hash, word, time;
    if (!(in >> hash >> word) || hash != "#" || word != "case") return std::nullopt;
    FaceCase c;
    c.design = GoldenDesign();
    if (!(in >> c.width >> c.height >> time)) return std::nullopt;
    if (std::sscanf(time.c_str(), "%d:%d", &c.hour, &c.minute) != 2) return std::nullopt;
    while (in >> word) {
        const auto eq = word.find('=');
        if (eq == std::string::npos) return std::nullopt;
        const std::string key = word.substr(0, eq);
        const std::string value = word.substr(eq + 1);
        const int n = std::atoi(value.c_str());
        if (key == "pattern") c.design.pattern = Pattern(n);
        else if (key == "frame") c.design.frameColourOn = static_cast<std::uint8_t>(n);
        else if (key == "tick") c.design.tickStyle = TickStyle(n);
        else if (key == "shape") c.design.handShape = HandShape(n);
        else if (key == "thick") c.design.handThickness = static_cast<std::uint8_t>(n);
        else if (key == "picture") {
            if (std::sscanf(value.c_str(), "%dx%d", &c.pictureWidth, &c.pictureHeight) != 2)
                return std::nullopt;
        } else if (key == "out") c.hex = value == "hex";
        else return std::nullopt;
    }
    return c;
}

// Draws the case's face and hands on any canvas.
inline void DrawFaceCase(Canvas& canvas, const FaceCase& c) {
    const DialGeometry g = ComputeDialGeometry({0, 0, c.width, c.height});
    Image picture;
    if (c.pictureWidth > 0) picture = MakeTestImage(c.pictureWidth, c.pictureHeight);
    BuildFace(canvas, c.design, g, c.pictureWidth > 0 ? &picture : nullptr);
    // The paint copies the face to the window, whose canvas has no clip, and
    // draws the hands there.
    canvas.SetClipRectangle(0, 0, c.width, c.height);
    DrawHands(canvas, g, c.design, c.hour, c.minute);
}

// The case's operations, from "size" to its output line.
inline std::string FaceCaseOps(const FaceCase& c) {
    OpsRecorder ops;
    ops.Append("size " + std::to_string(c.width) + ' ' + std::to_string(c.height) + " 0x000000");
    DrawFaceCase(ops, c);
    ops.Append(c.hex ? "hex" : "mask");
    return ops.text();
}

}  // namespace sorika
