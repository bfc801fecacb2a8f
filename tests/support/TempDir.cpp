// mkdtemp for a fresh name; removal ignores errors so a test's teardown never throws.
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>

namespace tests {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "melodrift-test-XXXXXX").string();
    m_path = mkdtemp(pattern.data()) ? pattern : std::string();
}

TempDir::~TempDir()
{
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
}

} // namespace tests
