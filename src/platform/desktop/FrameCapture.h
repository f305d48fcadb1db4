#pragma once
// Writes what the default framebuffer shows to a PNG file.
#include <string>

// False with the reason in error when the file cannot be written.
bool CaptureFramebufferPng(int width, int height, const std::string& path, std::string& error);
