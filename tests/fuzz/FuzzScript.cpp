// Automation scripts as the desktop program reads them.
#include "desktop/AutomationScript.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    desktop::parseScript(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
