/*
 * Builds a scripted match in a World for physics benchmarks: ground, ball, two goals with keepers,
 * and characters with trigger zones. In each fixed step the drivers read the shared MatchScript
 * and set velocities or keeper targets, and ScriptClock then ends the script's step. Contact
 * callbacks add to one shared ContactTotals. Components hold references to the scene's totals and
 * script, so the scene must outlive their use by the World.
 */
#include "engine/testing/physics/match_scene.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace bench {

namespace {

using engine::physics::BoxCollider;
using engine::physics::CapsuleCollider;
using engine::physics::PlaneCollider;
namespace layers = engine::physics::layers;
using engine::physics::Rigidbody;
using engine::physics::SphereCollider;

// Adds the contact events of its own object to the shared totals. Two touching objects that both
// carry a counter can therefore each report the same contact.
class ContactCounter : public engine::Component {
 public:
  explicit ContactCounter(ContactTotals& totals) : _totals(totals) {}

 protected:
  void OnTriggerEnter(engine::physics::Collider&) override { ++_totals.triggerEnter; }
  void OnTriggerStay(engine::physics::Collider&) override { ++_totals.triggerStay; }
  void OnTriggerExit(engine::physics::Collider&) override { ++_totals.triggerExit; }
  void OnCollisionEnter(const engine::physics::Collision&) override { ++_totals.collisionEnter; }
  void OnCollisionExit(const engine::physics::Collision&) override { ++_totals.collisionExit; }

 private:
  ContactTotals& _totals;
};

class BallDriver : public engine::Component {
 public:
  // Set by GoalSensor inside a trigger callback and acted on in the next FixedUpdate, so the ball
  // is not moved during contact dispatch.
  bool resetRequested = false;

 protected:
  void Awake() override { _body = gameObject().GetComponent<Rigidbody>(); }
  void FixedUpdate() override {
    if (!resetRequested && !FieldLayout::BallOut(transform().position())) return;
    resetRequested = false;
    transform().SetPosition(FieldLayout::BallStart());
    // Clearing both velocities makes the ball start again at rest; moving it alone would let it
    // carry on with its old motion.
    _body->SetVelocity(glm::vec3(0.0f));
    _body->SetAngularVelocity(glm::vec3(0.0f));
  }

 private:
  engine::Ref<Rigidbody> _body;
};

class GoalSensor : public engine::Component {
 public:
  GoalSensor(BallDriver& ball, ContactTotals& totals) : _ball(ball), _totals(totals) {}

 protected:
  void OnTriggerEnter(engine::physics::Collider& other) override {
    // Compares object identity, so keepers, characters or zones entering the goal do not score.
    if (&other.gameObject() != &_ball.gameObject()) return;
    _ball.resetRequested = true;
    ++_totals.goals;
  }

 private:
  BallDriver& _ball;
  ContactTotals& _totals;
};

// Steers one character by the script and passes on its kicks. Velocity and kick are worked out
// from the same position and ball readings, taken before either is applied.
class CharacterDriver : public engine::Component {
 public:
  CharacterDriver(int index, MatchScript& script, engine::GameObject& ball)
      : _index(index), _script(script), _ball(ball) {}

 protected:
  // A script looks its bodies up once, not every step.
  void Awake() override {
    _body = gameObject().GetComponent<Rigidbody>();
    _ballBody = _ball.GetComponent<Rigidbody>();
  }
  void FixedUpdate() override {
    Rigidbody& body = *_body;
    const glm::vec3 position = transform().position();
    const glm::vec3 ball = _ball.transform().position();
    const glm::vec3 run = _script.CharacterVelocity(_index, position, ball);
    // Only the horizontal part comes from the script; the body's own vertical velocity is kept.
    body.SetVelocity(glm::vec3(run.x, body.velocity().y, run.z));
    const MatchScript::Kick kick = _script.KickBy(_index, position, ball);
    // A kick replaces the ball's velocity instead of adding to it, so if several characters kick
    // in one step, the last one to run decides.
    if (kick.kick) _ballBody->SetVelocity(kick.velocity);
  }

 private:
  engine::Ref<Rigidbody> _body;
  engine::Ref<Rigidbody> _ballBody;
  int _index;
  MatchScript& _script;
  engine::GameObject& _ball;
};

class KeeperDriver : public engine::Component {
 public:
  KeeperDriver(int side, MatchScript& script) : _side(side), _script(script) {}

 protected:
  void Awake() override { _body = gameObject().GetComponent<Rigidbody>(); }
  // Aims at the pose for the end of the coming step: with step() at 7, the keeper is sent to its
  // position for step 8. The script's step must not advance until both keepers have run.
  void FixedUpdate() override { _body->MovePosition(FieldLayout::KeeperPosition(_side, _script.step() + 1)); }

 private:
  engine::Ref<Rigidbody> _body;
  int _side;
  MatchScript& _script;
};

// Last in creation order: ends the script's step after every driver ran.
class ScriptClock : public engine::Component {
 public:
  explicit ScriptClock(MatchScript& script) : _script(script) {}

 protected:
  // Ending the step earlier would let drivers that run later in the same fixed step read the next
  // step's script state.
  void FixedUpdate() override { _script.EndStep(); }

 private:
  MatchScript& _script;
};

}  // namespace

// Creation order matters here: the goals need the ball's driver, the characters need the ball, and
// the script clock has to come last. The style changes only the layers and the ground's shape, so
// both styles run the same script with the same bodies.
MatchScene::MatchScene(engine::World& world, SceneStyle style) : _script(std::make_unique<MatchScript>()) {
  const bool planned = style == SceneStyle::Planned;
  if (planned) engine::physics::ApplyLayerPlan(world.Get<engine::physics::PhysicsWorld>());
  // Outside the planned style, objects keep the layer they were created with.
  auto onLayer = [planned](engine::GameObject& object, int layer) {
    if (planned) object.SetLayer(layer);
  };
  engine::World::BuildScope scope(world);

  engine::GameObject& ground = world.CreateObject("Ground");
  onLayer(ground, layers::kGround);
  if (planned) {
    ground.AddComponent<PlaneCollider>();
  } else {
    // A box 1 unit high centred at y = -0.5 has its top face at y = 0.
    ground.transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    ground.AddComponent<BoxCollider>(
        glm::vec3(2.0f * FieldLayout::kGroundHalfX, 1.0f, 2.0f * FieldLayout::kGroundHalfZ));
  }
  ground.AddComponent<ContactCounter>(_totals);

  engine::GameObject& ball = world.CreateObject("Ball");
  ball.SetTag("Ball");
  onLayer(ball, layers::kBall);
  ball.transform().SetPosition(FieldLayout::BallStart());
  Rigidbody& ballBody = ball.AddComponent<Rigidbody>();
  ballBody.SetMass(FieldLayout::kBallMass);
  // Continuous collision keeps a fast ball from passing through thin shapes between two steps.
  ballBody.SetContinuousCollision(true);
  ballBody.SetDrag(0.1f);
  ballBody.SetAngularDrag(0.5f);
  SphereCollider& ballShape = ball.AddComponent<SphereCollider>(FieldLayout::kBallRadius);
  ballShape.SetMaterial(engine::physics::PhysicsMaterial{0.6f, 0.5f});
  BallDriver& ballDriver = ball.AddComponent<BallDriver>();
  ball.AddComponent<ContactCounter>(_totals);
  // PoseHash follows the order of this list: ball, keeper 0, keeper 1, then the characters by
  // index. Reordering the additions changes the hash even when the poses are the same.
  _bodies.emplace_back(&ball);

  for (int side = 0; side < 2; ++side) {
    engine::GameObject& goal = world.CreateObject("Goal" + std::to_string(side));
    onLayer(goal, layers::kCageZones);
    goal.transform().SetPosition(FieldLayout::GoalPosition(side));
    goal.AddComponent<BoxCollider>(FieldLayout::kGoalSize).SetTrigger(true);
    goal.AddComponent<GoalSensor>(ballDriver, _totals);
    goal.AddComponent<ContactCounter>(_totals);

    engine::GameObject& keeper = world.CreateObject("Keeper" + std::to_string(side));
    onLayer(keeper, layers::kKeepers);
    keeper.transform().SetPosition(FieldLayout::KeeperPosition(side, 0));
    // A kinematic body follows the positions KeeperDriver gives it and is not pushed away by the
    // ball.
    keeper.AddComponent<Rigidbody>().SetKinematic(true);
    keeper.AddComponent<BoxCollider>(FieldLayout::kKeeperSize);
    keeper.AddComponent<KeeperDriver>(side, *_script);
    keeper.AddComponent<ContactCounter>(_totals);
    _bodies.emplace_back(&keeper);
  }

  for (int i = 0; i < FieldLayout::kCharacters; ++i) {
    engine::GameObject& character = world.CreateObject("Character" + std::to_string(i));
    character.SetTag("Character");
    onLayer(character, layers::kCharacters);
    character.transform().SetPosition(FieldLayout::CharacterStart(i));
    Rigidbody& body = character.AddComponent<Rigidbody>();
    body.SetMass(FieldLayout::kCharacterMass);
    // As in the game: rotation and height frozen, so the character never needs the ground.
    body.SetConstraints(engine::physics::RigidbodyConstraints::FreezeRotation |
                        engine::physics::RigidbodyConstraints::FreezePositionY);
    character.AddComponent<CapsuleCollider>(FieldLayout::kCharacterRadius, FieldLayout::kCharacterHeight);
    character.AddComponent<CharacterDriver>(i, *_script, ball);
    character.AddComponent<ContactCounter>(_totals);
    _bodies.emplace_back(&character);

    // As a child of the character, the zone moves along with it. It has no Rigidbody of its own
    // and is left out of _bodies, so it adds nothing to the hash.
    engine::GameObject& zone = world.CreateObject("Zone", &character);
    onLayer(zone, layers::kRangeZones);
    zone.AddComponent<SphereCollider>(FieldLayout::kZoneRadius).SetTrigger(true);
    zone.AddComponent<ContactCounter>(_totals);
  }

  world.CreateObject("ScriptClock").AddComponent<ScriptClock>(*_script);
}

MatchScene::~MatchScene() = default;

// Folds position and rotation of the tracked bodies into one value, so two runs can be compared by
// a single number. Bodies whose reference is null are skipped.
std::uint64_t MatchScene::PoseHash() const {
  bench::PoseHash hash;
  for (const engine::Ref<engine::GameObject>& ref : _bodies) {
    if (const engine::GameObject* o = ref.Get()) hash.Add(o->transform().position(), o->transform().rotation());
  }
  return hash.value();
}

}  // namespace bench
