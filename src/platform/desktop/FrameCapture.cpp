#include "platform/desktop/FrameCapture.h"

#include "platform/engine/SafeFile.h"
#include "platform/render/Gl.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_FAILURE_MESSAGES
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <string>
#include <vector>

bool CaptureFramebufferPng(int width, int height, const std::string& path, std::string& error)
{
    if (width <= 0 || height <= 0) {
        error = "nothing drawn yet";
        return false;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The picture is opaque on screen whatever alpha the blending left behind.
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    // GL rows run bottom to top; PNG rows top to bottom.
    stbi_flip_vertically_on_write(1);
    // Encoded in memory and written here, so a full disk or a failed close is an error, not a
    // "captured" with half a file.
    std::string png;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, pixels.data(), width * 4)) {
        error = "cannot encode the picture for " + path;
        return false;
    }
    const int fd = SafeFile::OpenForWriting(path, error);
    if (fd < 0)
        return false;
    const bool written = SafeFile::WriteAll(fd, png, path, error);
    std::string closeError;
    if (!SafeFile::Close(fd, path, closeError) && written) {
        error = closeError;
        return false;
    }
    return written;
}
