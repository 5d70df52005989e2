#include "app/deferredicon.h"

namespace app {

// The native Windows styles recognise themselves by type in places, which a
// proxy would hide: the style stays as Qt makes it.
void deferOverflowIcon() {}

} // namespace app
