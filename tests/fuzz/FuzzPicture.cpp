// Pictures: the trailer-and-XOR decode hook, then the image decoder.
#include "engine/render/Texture2D.h"
#include "game/storage/DataDecode.h"
#include "tests/fuzz/FuzzInput.h"

// Passes a copy of the input to DataDecodeFunc, resizes it to the count left there and gives it to
// the image decoder.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Called only for its one-time set-up.
    fuzz::folder();
    engine::Data bytes(data, data + size);
    std::size_t count = bytes.size();
    melodrift::DataDecodeFunc("fuzz.png", bytes.data(), &count, data && size ? data[0] : 0);
    bytes.resize(count);
    engine::Texture2D::createWithImageData(bytes, "fuzz.png");
    fuzz::endFrame();
    return 0;
}
