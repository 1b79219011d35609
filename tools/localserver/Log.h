#pragma once

#include <cstdio>
#include <mutex>
#include <string>

namespace Fablegrove::LocalServer {

// One line at a time to the standard output, stamped with the UTC time and flushed at once, so that a
// program reading the output (./play, the tests) sees each line when it happens. Request bodies and
// tokens are never written.
class Log {
public:
    void Line(const std::string& text);

private:
    std::mutex _mutex;
};

} // namespace Fablegrove::LocalServer
