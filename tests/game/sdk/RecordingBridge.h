// A Java half that only records: every call with the clock time it arrived at, answered from a
// table of canned results by method name (methods not in the table answer as void).
#pragma once

#include "engine/platform/Clock.h"
#include "game/sdk/JavaBridge.h"

#include <map>
#include <string>
#include <vector>

namespace tests {

class RecordingBridge : public melodrift::JavaBridge {
public:
    struct Call {
        std::string method;
        std::vector<melodrift::JavaArg> args;
        double time;
    };

    bool callStaticMethod(const std::string&, const std::string& method, const std::string&,
                          const std::vector<melodrift::JavaArg>& args, melodrift::JavaValue& result) override
    {
        calls.push_back({method, args, engine::Clock::getInstance().now()});
        const auto answer = answers.find(method);
        result = answer == answers.end() ? melodrift::JavaValue{} : answer->second;
        return true;
    }

    // Names of the calls so far, leaving out the queries in `ignored`.
    std::vector<std::string> names(const std::vector<std::string>& ignored = {}) const
    {
        std::vector<std::string> out;
        for (const auto& call : calls) {
            bool skip = false;
            for (const auto& name : ignored) skip = skip || call.method == name;
            if (!skip) out.push_back(call.method);
        }
        return out;
    }

    std::vector<Call> calls;
    std::map<std::string, melodrift::JavaValue> answers;
};

} // namespace tests
