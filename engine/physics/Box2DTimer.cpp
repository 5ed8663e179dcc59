// Box2D times every stage of every step for its profile (b2World::GetProfile), which nothing
// here reads, and each of its timers asks the system clock. The library's timer is replaced
// for the whole program: these definitions win over the shared library's own, whose calls go
// through the dynamic linker, so a step reads no clock and every profile time is zero.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.f; }
