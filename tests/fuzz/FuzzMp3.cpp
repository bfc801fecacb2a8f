// Music as the mixer decodes it: open, read through, seek back, and the download check.
#include "engine/audio/Mp3Decoder.h"
#include "game/download/DownloadCheck.h"
#include "tests/fuzz/FuzzInput.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto bytes = std::make_shared<engine::Data>(data, data + size);
    engine::Mp3Decoder decoder;
    if (decoder.open(bytes)) {
        std::vector<float> out(4096 * 2);
        // A bounded read: a valid header may promise hours.
        for (int i = 0; i < 64 && decoder.read(out.data(), 4096) > 0; ++i) {}
        decoder.seek(decoder.getFrameCount() / 2);
        decoder.read(out.data(), 4096);
    }
    melodrift::downloadcheck::checkMusic(fuzz::writeInput(data, size, "music.mp3"), 2.5);
    return 0;
}
