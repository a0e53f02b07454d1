/*
 * Plays a match by keeping at most one planned button tap and steering a simulated thumb. Each
 * Update works out which screen is in front, plans or drops a tap to suit it, and then presses the
 * button if its time has come. On the pitch, a look taken at random intervals sets a plan of stick
 * and action, which the frames in between follow. A cast spans many frames: pick, turn to the aim
 * if it has one, power tap, signs, then a hold that keeps the aim. Its state lives in the cast,
 * aim and tap fields, which must change together.
 */
#include "game/scene/autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/joystick.h"
#include "game/match/ball_script.h"
#include "game/match/game.h"
#include "game/match/goal.h"
#include "game/match/match_manager.h"
#include "game/match/menu_game.h"
#include "game/match/menu_home.h"
#include "game/match/menu_lose.h"
#include "game/match/menu_win.h"
#include "game/player/ability_controller.h"
#include "game/player/action_button.h"
#include "game/player/half_time_ui.h"
#include "game/player/hand_button.h"
#include "game/player/player.h"
#include "game/player/player_ui.h"
#include "game/player/power_button.h"
#include "game/player/spell_anim.h"
#include "game/player/spell_dictionary.h"
#include "game/scene/first_scene.h"
#include "game/services/house_ad_card_screen.h"
#include "game/teams/base_character.h"
#include "game/teams/team_manager.h"

namespace Korvath {

namespace {

/// The stream of the autopilot's generator beside the World's ("Autopilt").
constexpr std::uint64_t kAutopilotStream = 0x4175746f70696c74ull;
/// A look that finds the stick this short lifts the thumb.
constexpr float kRestingStick = 0.05f;
/// The half-time play-on group counts as shown from this opacity on.
constexpr float kShownAlpha = 0.99f;
/// Ahead-of-the-character test for an opponent in the way (cosine).
constexpr float kInTheWay = 0.3f;
/// How far from a teammate holding the ball the autopilot runs to support him.
constexpr float kSupportAhead = 8.0f;
// With 8 ahead and 6 to the side, the support spot lies 10 from the holder.
constexpr float kSupportSide = 6.0f;

// Drops the height, so that distances and angles are not skewed by one object standing or flying
// higher than another.
glm::vec3 Ground(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

glm::vec3 Position(const engine::Component& c) { return c.transform().position(); }

/// Angle in degrees between two directions on the ground (180 when either is zero).
float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 ga = Ground(a);
  const glm::vec3 gb = Ground(b);
  const float la = glm::length(ga);
  const float lb = glm::length(gb);
  // Keeps the division below from dividing by zero.
  if (la <= 0.0f || lb <= 0.0f) return 180.0f;
  // Rounding can push the cosine of parallel vectors slightly past 1, where acos gives NaN and
  // every facing test would fail; the clamp prevents that.
  return glm::degrees(std::acos(std::clamp(glm::dot(ga, gb) / (la * lb), -1.0f, 1.0f)));
}

// A character without a body counts as standing still, so leading him falls back to his present
// position.
glm::vec3 Velocity(const BaseCharacter& character) {
  const engine::physics::Rigidbody* body = character.rigidbody();
  return body ? Ground(body->velocity()) : glm::vec3(0.0f);
}

/// `direction` on the ground turned by `radians` (counter-clockwise seen from above), as a full
/// joystick deflection; zero for no direction. Joystick x is world x, joystick y is world z (up
/// the screen is toward the opponents' goal).
glm::vec2 Turned(const glm::vec3& direction, float radians) {
  const glm::vec3 d = Ground(direction);
  const float length = glm::length(d);
  if (length <= 0.0f) return glm::vec2(0.0f);
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  // The length is divided out, so near and far targets push the stick equally far. For example,
  // direction (0, 0, 5) gives aim (0, 1), and a turn of 90 degrees makes it (-1, 0).
  const glm::vec2 aim(d.x / length, d.z / length);
  return {aim.x * c - aim.y * s, aim.x * s + aim.y * c};
}

bool Shown(const engine::Component* component) { return component && component->gameObject().activeInHierarchy(); }

}  // namespace

// Looks up the advert card and the joystick once. A missing HUD leaves the joystick reference
// null, which MoveThumb treats as nothing to steer with. The generator is not seeded here; Reseed
// does that.
Autopilot& Autopilot::Attach(engine::World& world, const FirstScene& scene, const AutopilotSettings& settings) {
  return world.CreateObject("Autopilot").AddComponentWith<Autopilot>([&](Autopilot& pilot) {
    pilot._scene = &scene;
    pilot._settings = settings;
    pilot._advertCard = world.FindObjectOfType<ServiceKit::HouseAdCardScreen>(true);
    pilot._joystick = scene.shell.hud ? scene.shell.hud->joystick.Get() : nullptr;
  });
}

std::uint64_t Autopilot::SeedFor(std::uint64_t matchSeed) {
  return engine::Random::Derive(matchSeed, kAutopilotStream);
}

// Drops the plan, the pending tap, the cast and the aim, but keeps the tally of taps, a pending
// abandon request and the thumb's position. A next look of 0 is already due, so the first frame
// that gets as far as looking at the pitch does so at once.
void Autopilot::Reseed(std::uint64_t matchSeed) {
  _random.Seed(SeedFor(matchSeed));
  _plan = {};
  _nextLook = 0.0;
  _tapKind = TapKind::None;
  _tapButton.Reset();
  _aimFor.Reset();
  _picker.Reset();
  _cast.reset();
  _signsEntered = 0;
  _aiming = false;
  _aimed = false;
  _holdUntil = 0.0;
}

double Autopilot::Now() const { return world().time().realtimeSinceStartup(); }

// ---- What is on the screen ----

Autopilot::Screen Autopilot::CurrentScreen() const {
  // The order of the tests is the priority: an advert hides the menus from the autopilot, a menu
  // hides the match, and an abandon request comes before casting, half time, kick-off and play.
  // Moving a test changes which button is pressed when two are on screen together.
  const ShellScene& shell = _scene->shell;
  if (const ServiceKit::HouseAdCardScreen* card = _advertCard.Get()) {
    if (const engine::GameObject* shown = card->card.Get(); shown && shown->activeInHierarchy()) return Screen::Advert;
  }
  if (Shown(shell.home)) return Screen::Home;
  if (Shown(shell.win)) return Screen::Win;
  if (Shown(shell.lose)) return Screen::Lose;
  if (!Shown(shell.inMatch)) return Screen::Nothing;
  if (_abandon) return Screen::Back;
  // Casting mode without a visible panel counts as Nothing, which cancels the pending tap and
  // lifts the thumb until the panel appears.
  if (_scene->player->castingPower) {
    return _scene->spells.panel && Shown(_scene->spells.panel) ? Screen::Casting : Screen::Nothing;
  }
  const MatchState state = _scene->match->matchState();
  if (state == MatchState::HalfTime && Shown(shell.halfTime)) return Screen::HalfTime;
  if (state == MatchState::Engagement) return Screen::KickOff;
  if (state == MatchState::Playing && !_scene->player->castingPower) return Screen::Play;
  return Screen::Nothing;
}

// ---- Taps ----

void Autopilot::PlanMenuTap(engine::ui::Button* button, const DrawRange& delay, TapKind kind) {
  // A null button is how callers cancel the pending tap, whatever its kind.
  if (!button) {
    _tapKind = TapKind::None;
    _tapButton.Reset();
    return;
  }
  // Update calls this every frame with the same button. Without the early return the delay would
  // be drawn again each frame, moving the due time and using up random numbers at the frame rate.
  if (_tapKind == kind && _tapButton.Get() == button) return;
  _tapKind = kind;
  _tapButton = button;
  _tapDue = Now() + Draw(delay);
}

void Autopilot::TapWhenDue() {
  if (_tapKind == TapKind::None || Now() < _tapDue) return;
  const TapKind kind = _tapKind;
  engine::ui::Button* button = _tapButton.Get();
  // The plan is emptied before the click, so that whatever the click sets off finds no tap pending
  // and the next frame can plan a new one.
  _tapKind = TapKind::None;
  _tapButton.Reset();
  if (!button) return;
  // Read before Click, because the press itself may disable the button, and a tap that worked
  // would then go uncounted.
  const bool lands = button->IsInteractable();
  button->Click();
  if (lands) {
    Landed(kind);
  } else if (kind == TapKind::Power || kind == TapKind::Sign) {
    _cast.reset();  // the cast is off; an open panel is finished with whatever buttons are left
    _aimed = false;
  }
}

void Autopilot::Landed(TapKind kind) {
  switch (kind) {
    case TapKind::Play:
      ++_taps.play;
      break;
    case TapKind::AdvertClose:
      ++_taps.advertClose;
      break;
    case TapKind::KickOff:
      ++_taps.kickOff;
      break;
    case TapKind::PlayOn:
      ++_taps.playOn;
      break;
    case TapKind::Next:
      ++_taps.next;
      break;
    case TapKind::Retry:
      ++_taps.retry;
      break;
    case TapKind::Back:
      ++_taps.back;
      break;
    case TapKind::Pass:
      ++_taps.pass;
      break;
    case TapKind::Shoot:
      ++_taps.shoot;
      break;
    case TapKind::Tackle:
      ++_taps.tackle;
      break;
    case TapKind::Power:
      ++_taps.power;
      break;
    case TapKind::Sign:
      ++_taps.signs;
      // Signs tapped just to finish a panel have no cast and add to the sign count alone. With
      // three signs, the third raises _signsEntered from 2 to 3, which matches the size and
      // completes the cast.
      if (_cast && ++_signsEntered == _cast->signs.size()) {
        ++_taps.casts;
        _picker.Cast(*_cast);
        _castAt = Now();
        // The hold starts at the last sign. _aimed is left as it is when _cast is cleared, so
        // PlayPitch can keep facing the aim until the hold ends.
        _holdUntil = _castAt + CastAim::HoldSeconds(kSpellNames[_castSpell]);
        _cast.reset();
      }
      break;
    case TapKind::None:
      break;
  }
}

// Kick-off is taken with the pass button. Kinds without an action button, and HUD references that
// are null, give null.
engine::ui::Button* Autopilot::ActionButtonFor(TapKind kind) const {
  const PlayerUI* hud = _scene->shell.hud;
  const ActionButton* action = nullptr;
  if (kind == TapKind::Pass || kind == TapKind::KickOff) action = hud->passUI.Get();
  if (kind == TapKind::Shoot) action = hud->shootUI.Get();
  if (kind == TapKind::Tackle) action = hud->tackleUI.Get();
  return action ? action->button.Get() : nullptr;
}

// ---- Frames ----

void Autopilot::Update() {
  // Done before CurrentScreen reads the flag, so a request made outside Playing is dropped at the
  // next frame instead of carrying over into a later match.
  if (_scene->game().state() != AGame::States::Playing) _abandon = false;
  const ShellScene& shell = _scene->shell;
  const Screen screen = CurrentScreen();
  if (screen != Screen::Play) LiftThumb();
  switch (screen) {
    case Screen::Advert:
      PlanMenuTap(_advertCard->bClose.Get(), _settings.advertClose, TapKind::AdvertClose);
      break;
    case Screen::Home:
      PlanMenuTap(shell.home->bPlay.Get(), _settings.menuPress, TapKind::Play);
      break;
    case Screen::Win:
      PlanMenuTap(shell.win->bNext.Get(), _settings.menuPress, TapKind::Next);
      break;
    case Screen::Lose:
      PlanMenuTap(shell.lose->bRetry.Get(), _settings.menuPress, TapKind::Retry);
      break;
    case Screen::Back:
      PlanMenuTap(shell.inMatch->bBack.Get(), _settings.menuPress, TapKind::Back);
      break;
    case Screen::HalfTime: {
      const engine::ui::CanvasGroup* group = shell.halfTime->nextCanvasGroup.Get();
      // Until the group is nearly opaque the null button cancels the tap, so the play-on delay
      // starts when the offer becomes visible, not when half time begins.
      const bool offered = group && group->alpha() >= kShownAlpha;
      PlanMenuTap(offered ? shell.halfTime->playBackButton.Get() : nullptr, _settings.playOn, TapKind::PlayOn);
      break;
    }
    case Screen::KickOff: {
      const PlayerUI& hud = *shell.hud;
      // The HUD showing the pass button is the sign that this side may kick off; with another
      // action or none shown, the tap is cancelled.
      const bool ours = hud.actionsShown() && hud.currentActionUI() == static_cast<ActionButton*>(hud.passUI.Get());
      PlanMenuTap(ours ? ActionButtonFor(TapKind::KickOff) : nullptr, _settings.kickOffPass, TapKind::KickOff);
      break;
    }
    case Screen::Play:
      PlayPitch();
      break;
    case Screen::Casting:
      EnterSigns();
      break;
    case Screen::Nothing:
      PlanMenuTap(nullptr, {}, TapKind::None);
      break;
  }
  // Runs after the switch, so a tap planned for a screen that has gone is replaced or dropped
  // before it can fire.
  TapWhenDue();
}

void Autopilot::PlayPitch() {
  // Drops a tap left over from a menu, the kick-off or the sign panel. Besides pressing the wrong
  // button, it would block new actions, which are planned only while no tap is pending. The four
  // pitch kinds stay, as they wait here across frames.
  if (_tapKind != TapKind::None && _tapKind != TapKind::Pass && _tapKind != TapKind::Shoot &&
      _tapKind != TapKind::Tackle && _tapKind != TapKind::Power) {
    PlanMenuTap(nullptr, {}, TapKind::None);
  }
  // Back in play with a cast still planned and no power tap on its way: casting mode closed
  // before the third sign.
  if (_cast && !_aiming && _tapKind != TapKind::Power) {
    _cast.reset();
    _aimed = false;
  }
  BaseCharacter* controlled = _scene->player->Character();
  if (!controlled) {
    LiftThumb();
    return;
  }
  const double now = Now();
  // While turning to an aim, TurnToAim owns the plan and no looks are taken, so no pass, shot or
  // tackle can be planned in between.
  if (_aiming) {
    TurnToAim(*controlled, now);
    MoveThumb(_plan.stick);
    return;
  }
  const bool holding = now < _holdUntil;
  if (holding && (_tapKind == TapKind::Pass || _tapKind == TapKind::Shoot || _tapKind == TapKind::Tackle)) {
    PlanMenuTap(nullptr, {}, TapKind::None);  // it would cut the cast gesture off
  }
  // _aimed is not cleared when the hold runs out; this test simply stops matching, and the next
  // picked cast sets the flag afresh.
  if (_aimed && (_cast || holding)) {
    // The power tap or the cast's release is on its way: keep facing the aim.
    const CastAim aim = AimNow(*controlled, _cast ? 0.0f : static_cast<float>(now - _castAt));
    // If the target stops being worth it now, the last facing is kept, so the character does not
    // swing away while the spell is on its way.
    if (aim.worth) _aimFacing = aim.facing;
    _plan = {AimStick(_aimFacing), TapKind::None};
    MoveThumb(_plan.stick);
    return;
  }
  if (now >= _nextLook) {
    _nextLook = now + Draw(_settings.reaction);
    // A lapse keeps the whole previous plan, its action included, so that action can be tapped
    // again; only the new look and the chance to cast are skipped.
    const bool lapse = _random.Value() < _settings.lapseChance;
    if (!lapse) _plan = Look(*controlled);
    if (_tapKind == TapKind::None && !lapse && ConsiderCast(*controlled, now)) {
      // The power button's tap is planned; the action waits for the next look.
    } else if (_plan.action != TapKind::None && _tapKind == TapKind::None && !holding) {
      _tapKind = _plan.action;
      _tapButton = ActionButtonFor(_plan.action);
      _tapDue = now + Draw(_settings.actionTap);
    }
  }
  MoveThumb(_plan.stick);
}

// ---- Powers ----

bool Autopilot::ConsiderCast(BaseCharacter& controlled, double now) {
  const PowerButton* power = _scene->shell.hud->powerUI.Get();
  engine::ui::Button* button = power ? power->button.Get() : nullptr;
  if (!button || !Shown(button) || !button->IsInteractable() || !_scene->spells.panel) return false;
  // Drawn once for each look that finds the button usable, before any aim is worked out. With a
  // castChance of 0.25, about one such look in four goes further.
  if (_random.Value() >= _settings.castChance) return false;
  const auto* abilities = dynamic_cast<const AbilityController*>(controlled.abilityController());
  const SpellDictionary* table = _scene->spells.spellDictionary;
  if (!abilities || !table) return false;
  const PitchView view = View(controlled);
  const AimRules rules = Rules();
  // Both arrays use the index of kSpellNames, so the spell in the pick leads straight to its aim.
  // A spell not worth casting now gets 0, whatever its rank.
  std::array<CastAim, kSpellNames.size()> aims{};
  CastPicker::Worth worth{};
  for (std::size_t i = 0; i < kSpellNames.size(); ++i) {
    aims[i] = CastAim::For(kSpellNames[i], view, rules);
    worth[i] = aims[i].worth ? CastAim::Rank(kSpellNames[i]) : 0;
  }
  _cast = _picker.Pick(*abilities, *table, worth, _random);
  if (!_cast) return false;
  _castSpell = _cast->spell;
  _signsEntered = 0;
  const CastAim& aim = aims[_castSpell];
  // A zero facing means the spell needs no aim: the turn is skipped and the power tap is planned
  // directly below.
  _aimed = glm::length(aim.facing) > 0.0f;
  _aimTarget = aim.target;
  if (_aimed) {
    _aiming = true;
    _aimFacing = aim.facing;
    _aimDeadline = now + _settings.castAimSeconds;
    // Drawn once per cast, so the aim follows a moving target while staying off by the same angle.
    // A new draw each frame would make the stick shake.
    _aimOff = glm::radians(_random.Range(-_settings.castAimErrorDegrees, _settings.castAimErrorDegrees));
    _plan = {AimStick(_aimFacing), TapKind::None};
    return true;
  }
  // The power tap must be pending while _cast is set and _aiming is not, since PlayPitch otherwise
  // takes the cast as abandoned. For the same reason casting mode has to be open by the frame
  // after the tap.
  _tapKind = TapKind::Power;
  _tapButton = button;
  _tapDue = now + Draw(_settings.actionTap);
  return true;
}

PitchView Autopilot::View(const BaseCharacter& controlled) const {
  const auto mover = [](const BaseCharacter& c) {
    return Mover{Ground(Position(c)), Velocity(c), c.IsIncapacitated()};
  };
  PitchView view;
  view.caster = mover(controlled);
  // With no holder, the holder fields keep the defaults of PitchView.
  if (const BaseCharacter* holder = _scene->ball().currentCharacter()) {
    view.holding = holder == &controlled                         ? BallHolder::Self
                   : holder->teamSide() == controlled.teamSide() ? BallHolder::Teammate
                                                                 : BallHolder::Opponent;
    view.holder = mover(*holder);
    view.holderFacing = Ground(holder->transform().forward());
  }
  for (const engine::Ref<BaseCharacter>& ref : _scene->enemyTeam->characters()) {
    const BaseCharacter* opponent = ref.Get();
    // Opponents beyond the array's capacity are left out, as storing them would write past its
    // end.
    if (opponent && view.opponentCount < view.opponents.size()) view.opponents[view.opponentCount++] = mover(*opponent);
  }
  view.ownGoal = Ground(Position(*_scene->playerTeam->goal()));
  view.halfPitch = {_scene->data.pitch.width * 0.5f, _scene->data.pitch.length * 0.5f};
  if (const SpellAnim* spells = _scene->spells.spellAnim) view.wallSpots = spells->spots;
  return view;
}

AimRules Autopilot::Rules() const { return {_settings.castRange, _settings.tackleRange, _settings.holderReach}; }

// Hands over _aimTarget, so that later frames ask for the opponent the cast was picked for instead
// of choosing again.
CastAim Autopilot::AimNow(const BaseCharacter& controlled, float sinceCast) const {
  return CastAim::For(kSpellNames[_castSpell], View(controlled), Rules(), sinceCast, _aimTarget);
}

void Autopilot::TurnToAim(const BaseCharacter& controlled, double now) {
  const CastAim aim = AimNow(controlled, 0.0f);
  // Giving up clears all three fields together; the next frame then goes back to ordinary looks.
  if (!aim.worth || now > _aimDeadline) {
    _aiming = false;
    _aimed = false;
    _cast.reset();
    return;
  }
  _aimFacing = aim.facing;
  _plan = {AimStick(_aimFacing), TapKind::None};
  // Facing is measured against the stick, which includes the aiming error, because that is where
  // the character turns. With an error of 10 degrees and a tolerance of 5, comparing with the true
  // facing would hold the tap back until the deadline.
  const glm::vec3 intended(_plan.stick.x, 0.0f, _plan.stick.y);
  if (_tapKind != TapKind::None ||
      AngleBetween(controlled.transform().forward(), intended) > _settings.castAimDegrees) {
    return;
  }
  const PowerButton* power = _scene->shell.hud->powerUI.Get();
  // Only the turning ends here. _aimed and _cast stay set, so PlayPitch goes on steering to the
  // aim while the power tap waits.
  _aiming = false;
  _tapKind = TapKind::Power;
  _tapButton = power ? power->button.Get() : nullptr;
  _tapDue = now + Draw(_settings.actionTap);
}

glm::vec2 Autopilot::AimStick(const glm::vec3& facing) const { return Turned(facing, _aimOff); }

engine::ui::Button* Autopilot::SignButton(int sign) const {
  const PowerUI& panel = *_scene->spells.panel;
  // Goes through the buttons in a fixed order, so for sign 0 the first usable one is taken.
  // Disabled buttons are passed over, even when their sign matches.
  for (const engine::Ref<HandButton>* ref : {&panel.handButtonA, &panel.handButtonB, &panel.handButtonC}) {
    const HandButton* hand = ref->Get();
    engine::ui::Button* button = hand ? hand->button.Get() : nullptr;
    if (button && button->IsInteractable() && (sign == 0 || hand->HandID == sign)) return button;
  }
  return nullptr;
}

void Autopilot::EnterSigns() {
  engine::ui::Button* next = nullptr;
  if (_cast && _signsEntered < _cast->signs.size()) next = SignButton(_cast->signs[_signsEntered]);
  // Without a cast of its own (or its next sign not on the panel), the panel is finished with
  // the buttons still usable, so casting mode never stays open.
  if (!next) {
    _cast.reset();
    next = SignButton(0);
  }
  // The tap is cleared once it fires, so the next call draws a fresh delay for the following sign.
  // With no usable button left, null cancels the tap.
  PlanMenuTap(next, _settings.signTap, TapKind::Sign);
}

// ---- Looking at the pitch ----

Autopilot::Plan Autopilot::Look(BaseCharacter& controlled) {
  const BallScript& ball = _scene->ball();
  const BaseCharacter* holder = ball.currentCharacter();
  if (holder == &controlled) return WithBall(controlled);
  // Reached only when the controlled character does not have the ball, so his next possession
  // draws a new aim point.
  _aimFor.Reset();
  if (holder && holder->teamSide() == TeamSide::Enemy) return Defend(controlled, *holder);
  if (holder) {
    // A teammate holds the ball (control follows the catcher, so only for a moment): run ahead
    // of him on the side the autopilot's character is on.
    const glm::vec3 at = Position(*holder);
    const float side = Position(controlled).x >= at.x ? kSupportSide : -kSupportSide;
    return Chase(controlled, at + glm::vec3(side, 0.0f, kSupportAhead));
  }
  const engine::physics::Rigidbody* body = ball.rigidbody();
  // Aims at where the ball will be: at 6 metres per second and a lead of 0.5 seconds, the target
  // is 3 metres ahead of it.
  const glm::vec3 drift = body ? Ground(body->velocity()) * _settings.leadSeconds : glm::vec3(0.0f);
  return Chase(controlled, Position(ball) + drift);
}

Autopilot::Plan Autopilot::WithBall(BaseCharacter& controlled) {
  const PlayerUI& hud = *_scene->shell.hud;
  // The offset holds over the looks of one possession, so the run stays on one point of the goal.
  // It is drawn again when another character has the ball.
  if (_aimFor.Get() != &controlled) {
    _aimFor = &controlled;
    _aimOffset = _random.Range(-_settings.shootSpread, _settings.shootSpread);
  }
  const glm::vec3 p = Position(controlled);
  const glm::vec3 aim = Position(*_scene->enemyTeam->goal()) + glm::vec3(_aimOffset, 0.0f, 0.0f);
  const glm::vec3 toAim = Ground(aim - p);
  // Null while the action buttons are hidden, which rules out both the shot and the pass below.
  const ActionButton* current = hud.actionsShown() ? hud.currentActionUI() : nullptr;

  Plan plan;
  if (current && current == static_cast<const ActionButton*>(hud.shootUI.Get())) {
    // Shot offered: turn to the aim point, shoot once facing it.
    plan.stick = Stick(toAim);
    if (AngleBetween(controlled.transform().forward(), toAim) <= _settings.shootAngleDegrees) {
      plan.action = TapKind::Shoot;
    }
    return plan;
  }

  // Standing exactly on the aim point leaves no direction to normalize, so he runs toward positive
  // z, up the pitch.
  glm::vec3 direction = glm::length(toAim) > 0.0f ? glm::normalize(toAim) : glm::vec3(0.0f, 0.0f, 1.0f);
  const BaseCharacter* nearest = nullptr;
  float nearestDistance = 0.0f;
  for (const engine::Ref<BaseCharacter>& ref : _scene->enemyTeam->characters()) {
    const BaseCharacter* opponent = ref.Get();
    if (!opponent || opponent->IsIncapacitated()) continue;
    const float d = glm::length(Ground(Position(*opponent) - p));
    if (!nearest || d < nearestDistance) {
      nearest = opponent;
      nearestDistance = d;
    }
  }
  // An opponent on the very same spot has no direction, and dividing by that distance would give
  // NaN.
  if (nearest && nearestDistance > 0.0f) {
    const glm::vec3 toOpponent = Ground(Position(*nearest) - p) / nearestDistance;
    // Dodging starts further out than passing: with a pressureRange of 2.5 it begins below 4
    // metres. The random draw comes last, so it is used up only when someone is in the way.
    if (nearestDistance < _settings.pressureRange * 1.6f && glm::dot(toOpponent, direction) > kInTheWay &&
        _random.Value() < _settings.dodgeChance) {
      // Someone in the way: step aside from him while going on.
      glm::vec3 aside(direction.z, 0.0f, -direction.x);
      // Picks the side away from the opponent; the 0.9 then turns the run by about 42 degrees.
      // Running (0, 0, 1) with him at (0.3, 0, 0.95), aside flips to (-1, 0, 0) and the new
      // direction is about (-0.67, 0, 0.74).
      if (glm::dot(aside, toOpponent) > 0.0f) aside = -aside;
      direction = glm::normalize(direction + aside * 0.9f);
    }
    if (nearestDistance < _settings.pressureRange && current &&
        current == static_cast<const ActionButton*>(hud.passUI.Get()) && _random.Value() < _settings.passChance) {
      plan.action = TapKind::Pass;
    }
  }
  plan.stick = Stick(direction);
  return plan;
}

Autopilot::Plan Autopilot::Defend(BaseCharacter& controlled, const BaseCharacter& holder) {
  const PlayerUI& hud = *_scene->shell.hud;
  const glm::vec3 p = Position(controlled);
  const glm::vec3 h = Position(holder);
  const glm::vec3 toHolder = Ground(h - p);
  const float distance = glm::length(toHolder);
  Plan plan;
  // Within tackle range he turns straight to the holder even if no tackle is offered yet, so that
  // he already faces him when it is.
  if (distance <= _settings.tackleRange) {
    plan.stick = Stick(toHolder);
    const ActionButton* current = hud.actionsShown() ? hud.currentActionUI() : nullptr;
    if (current && current == static_cast<const ActionButton*>(hud.tackleUI.Get()) &&
        AngleBetween(controlled.transform().forward(), toHolder) <= _settings.tackleAngleDegrees) {
      plan.action = TapKind::Tackle;
    }
    return plan;
  }
  // Further away: cut him off on the way to the autopilot's own goal.
  const glm::vec3 ownGoal = Position(*_scene->playerTeam->goal());
  const glm::vec3 goalward = Ground(ownGoal - h);
  const glm::vec3 cover = glm::length(goalward) > 0.0f ? glm::normalize(goalward) : glm::vec3(0.0f);
  // The goalward step is 1 metre long. With a holder at z = 5 running at -4 per second, the own
  // goal at z = -20 and a lead of 0.5 seconds, the target is 5 - 2 - 1 = 2.
  return Chase(controlled, h + Velocity(holder) * _settings.leadSeconds + cover);
}

Autopilot::Plan Autopilot::Chase(BaseCharacter& controlled, const glm::vec3& target) {
  Plan plan;
  // A target at his own position gives a zero stick, which makes MoveThumb lift the thumb.
  plan.stick = Stick(Ground(target - Position(controlled)));
  return plan;
}

// Draws a new error on each call, so ordinary steering wavers from look to look, unlike AimStick,
// which keeps one error for the whole cast.
glm::vec2 Autopilot::Stick(const glm::vec3& direction) {
  return Turned(direction, glm::radians(_random.Range(-_settings.aimErrorDegrees, _settings.aimErrorDegrees)));
}

// ---- The thumb on the joystick ----

void Autopilot::MoveThumb(const glm::vec2& target) {
  engine::ui::Joystick* stick = _joystick.Get();
  if (!Shown(stick) || glm::length(target) < kRestingStick) {
    LiftThumb();
    return;
  }
  engine::ui::EventSystem& events = world().Get<engine::ui::EventSystem>();
  if (!_thumbDown) {
    // The press lands at the stick's centre and the drag starts in the same frame, so the
    // deflection grows from zero as it would under a finger.
    _thumb = glm::vec2(0.0f);
    _thumbDown = true;
    events.PointerDown(kThumbPointer, stick->ScreenPointFor(_thumb));
  }
  const glm::vec2 delta = target - _thumb;
  const float distance = glm::length(delta);
  if (distance <= 0.0f) return;
  // Unscaled time keeps the thumb's speed the same in slow motion. At a thumbSpeed of 5 and a
  // frame of 0.02 seconds, the step is 0.1 of a full deflection.
  const float step = _settings.thumbSpeed * world().time().unscaledDeltaTime();
  // Within one step the thumb lands exactly on the target, so it cannot overshoot and swing back
  // and forth.
  _thumb = distance <= step ? target : _thumb + delta * (step / distance);
  events.PointerMove(kThumbPointer, stick->ScreenPointFor(_thumb));
}

void Autopilot::LiftThumb() {
  // Update calls this on every frame outside play; the flag lets one release go out for each
  // press.
  if (!_thumbDown) return;
  _thumbDown = false;
  engine::ui::Joystick* stick = _joystick.Get();
  // The release is sent even when the joystick is gone, so that the event system is not left with
  // this pointer held down.
  world().Get<engine::ui::EventSystem>().PointerUp(kThumbPointer, stick ? stick->ScreenPointFor(_thumb) : _thumb);
  _thumb = glm::vec2(0.0f);
}

}  // namespace Korvath
