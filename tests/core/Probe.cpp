/*
 * Registers Probe, so that documents can create it by type name.
 */
#include "Probe.h"

namespace sr::test {
SR_COMPONENT(Probe);
}
