/*
 * Numbers objects from 1 in order of construction, across the whole process.
 */
#include "platform/core/object.h"

namespace engine {
namespace {
uint64_t nextId = 1;
}

Object::Object() : id_(nextId++) {}

}  // namespace engine
