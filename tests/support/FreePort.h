// A loopback port that nothing listens on right now, so connecting to it is refused at once:
// for tests of what a client does when the server is not there.
#pragma once

namespace tests {

int freePort();

} // namespace tests
