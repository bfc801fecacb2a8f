// Values of the content encodings; changing one means re-running the content tools.
#include "game/storage/EncodingKeys.h"

namespace melodrift {

const int kImageDecodeKey = 0x5a3c;
const char kImageTrailer[13] = "wemdakwemdak";
const char kChartBase64Alphabet[65] = "Jo15ZFl/qzY4d3MNn6kWcOamPXUDAve9bQLrxSsi8hfEw0T2CVtBgRp+KH7GyujI";

} // namespace melodrift
