#pragma once

// A record whose users see only the light header; its instantiations live in JsonLightHeaderRecords.cpp.

#include "platform/json/Json.h"

#include <string>
#include <vector>

namespace JsonTestModel::Light {

enum class Season { Spring, Summer };
FG_JSON_ENUM(Season, Spring, Summer)

struct Calendar {
    Season Current = Season::Spring;
    std::vector<std::string> Events;
    FG_JSON_FIELDS(Calendar, FG_FIELD(Current), FG_FIELD(Events))
};

} // namespace JsonTestModel::Light
