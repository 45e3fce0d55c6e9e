// region-spans LEFT TOP RIGHT BOTTOM: the spans of the elliptic region of
// that box, one "y left right" line per row (right exclusive), as the clock
// window's round shape and the face's clip use them.
#include <cstdio>
#include <cstdlib>

#include "render/region.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: region-spans LEFT TOP RIGHT BOTTOM\n");
        return 2;
    }
    const sorika::Region region = sorika::EllipticRegion(std::atoi(argv[1]), std::atoi(argv[2]),
                                                         std::atoi(argv[3]), std::atoi(argv[4]));
    for (const sorika::Span& s : region.spans)
        std::printf("%d %d %d\n", s.y, s.left, s.right);
    return 0;
}
