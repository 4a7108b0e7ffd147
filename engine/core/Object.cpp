/*
 * Numbers objects from 1 upward and gives each its own life token.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
std::uint64_t g_nextInstanceId = 1;
}  // namespace

Object::Object() : instanceId_(g_nextInstanceId++), token_(std::make_shared<char>('\0')) {}

Object::~Object() = default;

}  // namespace engine
