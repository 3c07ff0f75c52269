/*
 * Process-wide atomic tally of live objects: creation adds one, destruction removes one.
 */
#include "live_objects.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int32_t> GLive{0};
}

void ObjectCreated() { ++GLive; }
void ObjectDestroyed() { --GLive; }
int32_t LiveObjectCount() { return GLive.load(); }

}  // namespace engine
