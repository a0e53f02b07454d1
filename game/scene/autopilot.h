#pragma once
/// `Autopilot`: plays the human side of a FirstScene the way a person at the screen would, only
/// through the widgets: it presses buttons with `Button::Click()` (which does nothing on a hidden
/// or non-interactable button) and steers with a thumb on the joystick (pointer down, drags and
/// up through the World's ui::EventSystem).
///
/// What it presses, each after a delay drawn from AutopilotSettings (real seconds, so adverts
/// and slow motion do not stretch them):
///   home menu        play                 result menus   next (win) / retry (lose)
///   advert card      close                half time      play on, once its group has shown
///   human kick-off   the pass button      on request     the in-match back button
/// In play it looks at the pitch every `reaction` seconds and chooses a direction and at most one
/// action: with the ball it runs at a point of the goal mouth, passes when pressed by an opponent
/// and shoots once the shoot button is offered and it faces its aim point; against a holder it
/// chases goal-side of him and tackles when near and facing him; a free ball it chases. Each
/// look aims a little off and a few looks keep the last plan, so it is a decent player, not a
/// perfect one.
/// Powers: at a look with the power button usable and a cast worth it (CastAim: an opponent in
/// the path or reach of one of the controlled character's spells), it goes for a cast with
/// chance `castChance`, taking the spell cast least often in the match (CastPicker), so every
/// spell the controlled characters know comes up. An aimed spell (projectiles, dashes) is
/// aimed first: it steers to where the opponent will be and taps the power button once it
/// faces that. Then, with casting mode open, it taps the hand-sign panel's buttons of the
/// combination one by one (`signTap` apart); after the cast it keeps to the aim and taps no
/// action until the spell is released. Casting mode closed before the third sign (a stumble)
/// drops the cast.
///
/// Every draw comes from its own generator, seeded from the match seed (`Reseed`), never from
/// the World's: the autopilot changes no gameplay draw.

#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "game/scene/autopilot_aim.h"
#include "game/scene/autopilot_casting.h"
#include "game/scene/autopilot_settings.h"

namespace engine::ui {
class Button;
class Joystick;
}  // namespace engine::ui

namespace Korvath {

class BaseCharacter;
struct FirstScene;
namespace ServiceKit {
class HouseAdCardScreen;
}

class Autopilot : public engine::Component {
 public:
  /// The pointer id of the thumb on the joystick.
  static constexpr int kThumbPointer = 1;

  /// What the autopilot pressed (taps that reached an interactable button).
  struct Taps {
    int play = 0;
    int advertClose = 0;
    int kickOff = 0;
    int playOn = 0;
    int next = 0;
    int retry = 0;
    int back = 0;
    int pass = 0;
    int shoot = 0;
    int tackle = 0;
    int power = 0;
    int signs = 0;
    /// Combinations entered in full (the third sign landed).
    int casts = 0;
  };

  /// Adds the autopilot to `scene` on its own object ("Autopilot"); it acts from its first
  /// frame. `scene` must outlive it.
  static Autopilot& Attach(engine::World& world, const FirstScene& scene, const AutopilotSettings& settings);

  /// The seed of the autopilot's generator for a match seed (a stream apart from the World's).
  static std::uint64_t SeedFor(std::uint64_t matchSeed);
  /// Draws from SeedFor(matchSeed) from now on and forgets the plan in progress.
  void Reseed(std::uint64_t matchSeed);

  /// Leave the match in progress: press the in-match back button (after a menu delay) as soon
  /// as it can be pressed. The request ends when the game leaves Playing.
  void AbandonMatch() { _abandon = true; }

  const Taps& taps() const { return _taps; }
  const AutopilotSettings& settings() const { return _settings; }
  /// The thumb's joystick position now ((0, 0) when lifted).
  glm::vec2 thumb() const { return _thumbDown ? _thumb : glm::vec2(0.0f); }

 protected:
  void Update() override;

 private:
  /// What a planned tap is for (counted in Taps once it lands).
  enum class TapKind : std::uint8_t {
    None,
    Play,
    AdvertClose,
    KickOff,
    PlayOn,
    Next,
    Retry,
    Back,
    Pass,
    Shoot,
    Tackle,
    Power,
    Sign
  };
  /// What the autopilot sees at the front of the screen.
  enum class Screen : std::uint8_t { Nothing, Advert, Home, Win, Lose, Back, HalfTime, KickOff, Play, Casting };
  /// The choice of one look at the pitch.
  struct Plan {
    glm::vec2 stick{0.0f};
    TapKind action = TapKind::None;
  };

  Screen CurrentScreen() const;
  void PlanMenuTap(engine::ui::Button* button, const DrawRange& delay, TapKind kind);
  void TapWhenDue();
  void PlayPitch();
  Plan Look(BaseCharacter& controlled);
  Plan WithBall(BaseCharacter& controlled);
  Plan Defend(BaseCharacter& controlled, const BaseCharacter& holder);
  Plan Chase(BaseCharacter& controlled, const glm::vec3& target);
  /// At a look: picks a cast worth it now and either turns to its aim or plans the power
  /// button's tap.
  bool ConsiderCast(BaseCharacter& controlled, double now);
  /// What the autopilot sees of the pitch for casting, from `controlled`.
  PitchView View(const BaseCharacter& controlled) const;
  AimRules Rules() const;
  /// The aim of the cast in progress, `sinceCast` real seconds after its cast (0 before it).
  CastAim AimNow(const BaseCharacter& controlled, float sinceCast) const;
  /// Before the power tap of an aimed cast: steer to the aim, tap once facing it; give the cast
  /// up when it is no longer worth it or the turn takes too long.
  void TurnToAim(const BaseCharacter& controlled, double now);
  /// `facing` turned by this cast's aiming error, as a full joystick deflection.
  glm::vec2 AimStick(const glm::vec3& facing) const;
  /// Casting mode open: plans the tap of the picked combination's next sign.
  void EnterSigns();
  /// The usable panel button entering `sign` (any usable one for 0), or null.
  engine::ui::Button* SignButton(int sign) const;
  void Landed(TapKind kind);
  engine::ui::Button* ActionButtonFor(TapKind kind) const;
  /// `direction` (world, on the ground) as a full joystick deflection, a little off aim.
  glm::vec2 Stick(const glm::vec3& direction);
  void MoveThumb(const glm::vec2& target);
  void LiftThumb();
  float Draw(const DrawRange& range) { return _random.Range(range.min, range.max); }
  double Now() const;

  const FirstScene* _scene = nullptr;
  AutopilotSettings _settings;
  engine::Random _random;
  engine::Ref<ServiceKit::HouseAdCardScreen> _advertCard;
  engine::Ref<engine::ui::Joystick> _joystick;

  engine::Ref<engine::ui::Button> _tapButton;
  TapKind _tapKind = TapKind::None;
  double _tapDue = 0.0;

  Plan _plan;
  double _nextLook = 0.0;
  /// Sideways offset of the aim point on the goal line, drawn once per possession.
  float _aimOffset = 0.0f;
  engine::Ref<BaseCharacter> _aimFor;

  glm::vec2 _thumb{0.0f};
  bool _thumbDown = false;
  bool _abandon = false;
  Taps _taps;

  CastPicker _picker;
  /// The cast in progress: chosen at a look, entered once casting mode opens.
  std::optional<CastPick> _cast;
  std::size_t _signsEntered = 0;
  /// The spell of the cast in progress or last cast (index in kSpellNames).
  std::size_t _castSpell = 0;
  /// An aimed cast: turning to `_aimFacing` until the power tap (given up at `_aimDeadline`),
  /// then keeping to it after the cast while its facing still decides where it goes.
  bool _aiming = false;
  bool _aimed = false;
  double _aimDeadline = 0.0;
  glm::vec3 _aimFacing{0.0f};
  /// The opponent an aimed cast is aimed at (index in the enemy team's characters), or -1.
  int _aimTarget = -1;
  /// This cast's aiming error (radians).
  float _aimOff = 0.0f;
  /// Real time of the last cast, and until when no action tap may cut its gesture off.
  double _castAt = 0.0;
  double _holdUntil = 0.0;
};

}  // namespace Korvath
