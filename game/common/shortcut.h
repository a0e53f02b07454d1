#pragma once
/// `Shortcut`: an empty marker component; scene code finds objects by it.

#include "engine/core/component.h"

namespace Korvath {

class Shortcut final : public engine::Component {};

}  // namespace Korvath
