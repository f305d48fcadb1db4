// Writes the application icon into a hicolor theme folder: a PNG for each size asked for and the SVG.
// usage: tumblestack-icon OUT_DIR ICON_NAME SIZE...
#include "IconPainter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

// Returns 2 for bad arguments and 1 for a failed write. Sizes are checked one at a time, so PNGs
// written before a bad size stay on disk.
int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: tumblestack-icon OUT_DIR ICON_NAME SIZE...\n");
        return 2;
    }
    const fs::path out = argv[1];
    const std::string name = argv[2];
    const IconPainter painter;

    for (int i = 3; i < argc; ++i) {
        const std::string_view arg = argv[i];
        int size = 0;
        const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), size);
        // from_chars stops quietly at the first character that is not a digit, so the end check is
        // what rejects "48px".
        if (ec != std::errc() || end != arg.data() + arg.size() || size < 16 || size > 1024) {
            std::fprintf(stderr, "tumblestack-icon: size must be 16 to 1024 pixels, got '%s'\n", argv[i]);
            return 2;
        }
        // Size 48 goes to 48x48/apps under the output folder.
        const fs::path dir = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        fs::create_directories(dir);
        const fs::path file = dir / (name + ".png");
        // The last argument is the row stride in bytes: four channels per pixel with no padding,
        // as Paint lays them out.
        if (!stbi_write_png(file.c_str(), size, size, 4, painter.Paint(size).data(), size * 4)) {
            std::fprintf(stderr, "tumblestack-icon: cannot write %s\n", file.c_str());
            return 1;
        }
    }

    const fs::path dir = out / "scalable" / "apps";
    fs::create_directories(dir);
    const fs::path file = dir / (name + ".svg");
    std::ofstream svg(file, std::ios::trunc);
    svg << painter.Svg();
    // Flushing here brings out write errors before the exit code is chosen; a file that failed to
    // open ends up in this branch too.
    if (!svg.flush()) {
        std::fprintf(stderr, "tumblestack-icon: cannot write %s\n", file.c_str());
        return 1;
    }
    return 0;
}
