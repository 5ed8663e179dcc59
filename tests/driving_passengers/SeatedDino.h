#pragma once
// A dinosaur made from its template on a seat's dinosaur point, riding as a passenger does.
#include <string>

#include "GameTest.h"
#include "game/driving/Dino.h"
#include "game/driving/Platform.h"

namespace sr::test {

inline Dino* SeatPassenger(const Platform& seat, const std::string& dinoTemplate) {
    Entity* made = FromTemplate(dinoTemplate, Vec3{}, seat._DinoPos.get());
    Dino* dino = made ? made->GetComponent<Dino>() : nullptr;
    if (dino) dino->_DinoType = Dino::DinoType::Person;
    return dino;
}

}  // namespace sr::test
