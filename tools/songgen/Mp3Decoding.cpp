// The decoder takes shared bytes because the game streams from them while it plays.
#include "tools/songgen/Mp3Decoding.h"

#include "engine/audio/Mp3Decoder.h"

#include <memory>

namespace songgen {

std::vector<float> decodeMp3(const std::string& bytes)
{
    auto data = std::make_shared<const engine::Data>(bytes.begin(), bytes.end());
    engine::Mp3Decoder decoder;
    if (!decoder.open(data)) return {};
    std::vector<float> stereo(static_cast<size_t>(decoder.getFrameCount()) * 2);
    stereo.resize(decoder.read(stereo.data(), static_cast<size_t>(decoder.getFrameCount())) * 2);
    return stereo;
}

} // namespace songgen
