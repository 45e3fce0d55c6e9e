// face-ops: writes the oracle operations of face cases, for the face goldens
// and for timing the same faces with GDI.
//
//   face-ops < cases     each input line "# case W H HH:MM key=value..." is
//                        written back followed by that case's operations
#include <iostream>
#include <string>

#include "../tests/face_cases.h"

int main() {
    std::string line;
    int status = 0;
    while (std::getline(std::cin, line)) {
        if (line.empty()) continue;
        const auto c = sorika::ParseFaceCase(line);
        if (!c) {
            std::cerr << "face-ops: not a case: " << line << '\n';
            status = 1;
            continue;
        }
        std::cout << line << '\n' << sorika::FaceCaseOps(*c);
    }
    return status;
}
