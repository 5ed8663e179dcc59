#pragma once
// What the road's mechanisms do to the passengers when they take the bus.
namespace sr {

class Bus;

// Every dinosaur on an occupied seat looks surprised.
void SurpriseSeated(Bus& bus);

}  // namespace sr
