// One table for the song rows and the challenge calendar.
#include "game/ui/CountryColors.h"

#include "game/core/Helpers.h"

namespace melodrift {

engine::Color4B songNameColor(int countryId)
{
    static constexpr const char* kSongNameColors[] = {"46688e", "426255", "795e27", "634277"};
    if (countryId < 1 || countryId > 4) return engine::Color4B(255, 255, 255, 255);
    return Hex2Color4B(kSongNameColors[countryId - 1]);
}

} // namespace melodrift
