// The two secrets of the content encodings, shared by the game (which decodes) and the content
// tools (which encode): the XOR key of trailer-marked images and the chart base64 alphabet.
#pragma once

namespace melodrift {

// Registered for "png" and "jpg"; only its low 8 bits are used.
extern const int kImageDecodeKey;
// The 12 ASCII bytes that end an encoded image.
extern const char kImageTrailer[13];
// The standard base64 characters in the program's own order; "=" pads as usual.
extern const char kChartBase64Alphabet[65];

} // namespace melodrift
