#pragma once
/// `KvoCamera`: a marker the scene puts on its rendering camera object; no behaviour.

#include "game/core/kx_behaviour.h"

namespace Korvath {

class KvoCamera : public KXBehaviour {};

}  // namespace Korvath
