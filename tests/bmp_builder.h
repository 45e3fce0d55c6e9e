// A small builder of BMP files for tests: the fields the reader looks at,
// the colour table, bytes between the table and the pixels, and rows stored
// bottom row first (each padded to 4 bytes here).
#pragma once

#include <cstdint>
#include <vector>

namespace sorika::test {

struct Bmp {
    char signature[2] = {'B', 'M'};
    std::uint32_t offBits = 0;      // written as it stands
    std::uint32_t headerSize = 40;  // bytes past 40 are 0xEE (none past 1 MiB: a cut header)
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::vector<std::uint32_t> table;             // 0x00RRGGBB, written blue, green, red, 0
    std::vector<std::uint8_t> afterTable;         // bytes between the table and the rows
    std::vector<std::vector<std::uint8_t>> rows;  // bottom row first, unpadded

    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> out;
        auto put16 = [&out](std::uint32_t v) {
            out.push_back(static_cast<std::uint8_t>(v));
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        };
        auto put32 = [&](std::uint32_t v) {
            put16(v & 0xFFFF);
            put16(v >> 16);
        };
        out.push_back(static_cast<std::uint8_t>(signature[0]));
        out.push_back(static_cast<std::uint8_t>(signature[1]));
        put32(0);  // bfSize, not used
        put32(0);  // two reserved words
        put32(offBits);
        // The first 40 bytes are always written, so a small headerSize still
        // gives a file long enough to reach the size check.
        put32(headerSize);
        put32(static_cast<std::uint32_t>(width));
        put32(static_cast<std::uint32_t>(height));
        put16(1);  // planes
        put16(bitCount);
        put32(compression);
        put32(0);  // biSizeImage, not used
        put32(2835);
        put32(2835);
        put32(coloursUsed);
        put32(0);  // biClrImportant
        if (headerSize <= (1u << 20))
            for (std::uint32_t i = 40; i < headerSize; ++i)
                out.push_back(0xEE);
        for (std::uint32_t entry : table) {
            out.push_back(static_cast<std::uint8_t>(entry));
            out.push_back(static_cast<std::uint8_t>(entry >> 8));
            out.push_back(static_cast<std::uint8_t>(entry >> 16));
            out.push_back(0);
        }
        out.insert(out.end(), afterTable.begin(), afterTable.end());
        for (const auto& row : rows) {
            out.insert(out.end(), row.begin(), row.end());
            for (std::size_t pad = row.size(); pad % 4 != 0; ++pad)
                out.push_back(0);
        }
        return out;
    }
};

}  // namespace sorika::test
