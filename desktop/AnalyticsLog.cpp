// JSON lines through RapidJSON's writer, appended with one write per event.
#include "desktop/AnalyticsLog.h"

#include "engine/base/Log.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstdio>

namespace desktop {

// Builds the whole line in memory, then opens, appends and closes the file within the call, so no
// handle stays open between events. The result is true only when the open, the write and the close
// have all succeeded.
bool AnalyticsLog::append(double time, const std::string& event, const std::vector<melodrift::FirebaseEventParam>& params) const
{
    using melodrift::FirebaseEventParam;
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("time");
    // Rounds down to whole seconds: 1700000000.9 is written as 1700000000.
    writer.Int64(static_cast<int64_t>(std::floor(time)));
    writer.Key("event");
    writer.String(event.c_str(), static_cast<rapidjson::SizeType>(event.size()));
    writer.Key("params");
    writer.StartObject();
    for (const auto& param : params) {
        // Has to come before the key is written, because a key without a value would break the
        // JSON object. With other types gone here, the default case below stands for TypeDouble
        // alone.
        if (param.type < FirebaseEventParam::TypeInt || param.type > FirebaseEventParam::TypeDouble) continue;
        writer.Key(param.name.c_str(), static_cast<rapidjson::SizeType>(param.name.size()));
        switch (param.type) {
        case FirebaseEventParam::TypeInt: writer.Int(param.intValue); break;
        case FirebaseEventParam::TypeString:
            writer.String(param.stringValue.c_str(), static_cast<rapidjson::SizeType>(param.stringValue.size()));
            break;
        case FirebaseEventParam::TypeBool: writer.Bool(param.boolValue); break;
        default: writer.Double(param.doubleValue); break;
        }
    }
    writer.EndObject();
    writer.EndObject();

    std::string line(buffer.GetString(), buffer.GetSize());
    line += '\n';
    FILE* file = std::fopen(m_path.c_str(), "a");
    if (!file) {
        engine::logError("analytics: cannot open %s", m_path.c_str());
        return false;
    }
    // One write per line keeps lines whole even when the program is killed mid-run.
    const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    // The close comes first in the expression so that it also runs after a short write. It counts
    // towards the result because buffered bytes may reach the file only then.
    return std::fclose(file) == 0 && written;
}

} // namespace desktop
