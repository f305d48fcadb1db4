#pragma once
// PNG encoding of RGBA8 pixels, with no outside library: the image data is stored uncompressed
// (deflate "stored" blocks), which every PNG reader accepts. Meant for screenshots, not assets.
#include <cstdint>
#include <vector>

namespace PngImage {

// rgba holds width * height * 4 bytes, rows bottom to top (as read back from a render target).
// Returns the bytes of a PNG file, or nothing when the sizes do not match.
std::vector<uint8_t> Encode(int width, int height, const std::vector<uint8_t>& rgba);

} // namespace PngImage
