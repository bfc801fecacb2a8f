// Turns drawn surfaces into the files the game ships: PNG or JPEG bytes, optionally marked with
// the trailer and XORed with the image key, written only when the bytes changed.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace artgen {

using Bytes = std::vector<unsigned char>;

Bytes encodePng(cairo_surface_t* surface);
Bytes encodeJpeg(cairo_surface_t* surface, int quality);
// XORs every byte with the low 8 bits of the image key and appends the trailer.
Bytes encodeForGame(const Bytes& plain);

// Creates missing folders; leaves a file with the same bytes untouched so that its time stamp
// (and everything that depends on it) stays as it was. False on a write failure.
bool writeIfChanged(const std::string& path, const Bytes& bytes);
bool writeIfChanged(const std::string& path, const std::string& text);

} // namespace artgen
