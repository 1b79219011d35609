/*
 * Gives each constructed Object, copies included, the next number from one counter shared by the
 * process, starting at 1.
 */
#include "platform/engine/Object.h"

namespace Platform::Engine {

namespace {
std::uint64_t NextInstanceId() noexcept {
    static std::uint64_t next = 0;
    return ++next;
}
} // namespace

Object::Object() noexcept : _instanceId(NextInstanceId()) {}

Object::Object(const Object&) noexcept : std::enable_shared_from_this<Object>(), _instanceId(NextInstanceId()) {}

} // namespace Platform::Engine
