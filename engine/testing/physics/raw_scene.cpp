/*
 * Plays the scripted match directly on Bullet and counts trigger events. The constructor builds
 * the world and its 22 objects, giving each an id in the order it is added. Step then feeds poses
 * to the script, writes the resulting velocities and keeper poses, moves the zones, simulates once
 * and calls TrackTriggers. That compares this step's touching pairs with the last step's, and a
 * goal it finds makes the next Step put the ball back at the centre.
 */
#include "engine/testing/physics/raw_scene.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/broadphase_settings.h"
#include "engine/physics/layers.h"
#include "engine/physics/trigger_dispatcher.h"

namespace bench {

namespace {
namespace layers = engine::physics::layers;

// Bullet's own group filter does the plan's job: an object's group is its layer's bit and its
// mask the layers it pairs with. The plan already keeps apart every pair the engine's contact
// rules would (static with static, kinematic with static, triggers without a body).
struct Filter {
  int group;
  int mask;
};
// Layer 3 gives group 8 (1 << 3) and row 3 of the plan as the mask.
Filter FilterOf(const engine::physics::LayerMatrix& plan, int layer) {
  return Filter{static_cast<int>(1u << layer), static_cast<int>(plan.row(layer))};
}

// Bullet's group test, and a zone never pairs with its own character (the engine never pairs
// two parts of one body): the pair does not even enter the pair cache, as in the engine.
class PlanFilter final : public btOverlapFilterCallback {
 public:
  // Both objects must accept the other's layer. checkCollideWith then reads only the ignore list
  // of the first object, and either one may come first, which is why the constructor registers
  // zone and character with each other.
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0) return false;
    if ((b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) return false;
    const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
    return objectA->checkCollideWith(static_cast<const btCollisionObject*>(b->m_clientObject));
  }
};

btVector3 Bt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
glm::vec3 Glm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }

// Bullet multiplies a velocity by (1 - damping)^dt in a step; this solves for the damping that
// makes that factor 1 / (1 + drag * dt). A drag of 0.5 gives 1 / 1.01 per step, or about 0.39 of
// the speed lost in a second.
float Damping(float drag) {
  if (drag <= 0.0f) return 0.0f;
  return 1.0f - std::pow(1.0f / (1.0f + drag * FieldLayout::kStep), 1.0f / FieldLayout::kStep);
}

btTransform At(const glm::vec3& position) {
  btTransform t;
  t.setIdentity();
  t.setOrigin(Bt(position));
  return t;
}
}  // namespace

RawScene::RawScene() {
  _configuration = std::make_unique<btDefaultCollisionConfiguration>();
  _dispatcher = std::make_unique<engine::physics::TriggerDispatcher>(_configuration.get(), 256);
  _broadphase = std::make_unique<btDbvtBroadphase>();
  engine::physics::ConfigureBroadphase(*_broadphase);
  _filter = std::make_unique<PlanFilter>();
  // Installed before any object is added, so that no pair gets into the cache unfiltered. The
  // cache keeps only the pointer, so _filter must outlive its use.
  _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(_filter.get());
  _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                     _configuration.get());
  _world->setGravity(btVector3(0, -9.81f, 0));
  const engine::physics::LayerMatrix plan = engine::physics::LayerPlan();
  // Ids run in creation order: ground 0, ball 1, goals 2 and 4, keepers 3 and 5, then each
  // character followed by its zone. TrackTriggers builds its pair keys from them.
  int nextId = 0;

  auto shape = [this](btCollisionShape* s) {
    _shapes.emplace_back(s);
    return s;
  };
  // `owner`: the body this object is part of (it never pairs with it).
  auto plain = [&](btCollisionShape* s, const glm::vec3& at, int flags, int activation, int layer,
                   btCollisionObject* owner = nullptr) {
    const Filter filter = FilterOf(plan, layer);
    auto object = std::make_unique<btCollisionObject>();
    if (owner) {
      object->setIgnoreCollisionCheck(owner, true);
      owner->setIgnoreCollisionCheck(object.get(), true);
    }
    object->setCollisionShape(s);
    object->setCollisionFlags(flags);
    object->forceActivationState(activation);
    object->setWorldTransform(At(at));
    object->setFriction(0.6f);
    object->setUserIndex(nextId++);
    _world->addCollisionObject(object.get(), filter.group, filter.mask);
    _objects.push_back(std::move(object));
    return _objects.back().get();
  };
  auto body = [&](btCollisionShape* s, const glm::vec3& at, float mass, bool kinematic, int layer) {
    const Filter filter = FilterOf(plan, layer);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) s->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : mass, nullptr, s, inertia);
    auto rigid = std::make_unique<btRigidBody>(info);
    rigid->setWorldTransform(At(at));
    // For a kinematic body Bullet derives velocity from the change since this transform; left at
    // the origin, it would make the first step look like a huge jump.
    rigid->setInterpolationWorldTransform(At(at));
    rigid->setFriction(0.6f);
    rigid->setSleepingThresholds(0.05f, 0.05f);
    rigid->setDamping(0.0f, Damping(0.05f));
    rigid->setUserIndex(nextId++);
    if (kinematic) rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    _world->addRigidBody(rigid.get(), filter.group, filter.mask);
    // Comes after addRigidBody, which puts a body flagged static to sleep, and zero mass sets that
    // flag. A sleeping keeper would get no velocity from its movement.
    if (kinematic) rigid->forceActivationState(DISABLE_DEACTIVATION);
    btRigidBody* raw = rigid.get();
    _objects.push_back(std::move(rigid));
    return raw;
  };

  plain(shape(new btStaticPlaneShape(btVector3(0, 1, 0), 0.0f)), glm::vec3(0.0f), btCollisionObject::CF_STATIC_OBJECT,
        ISLAND_SLEEPING, layers::kGround);

  _ball = body(shape(new btSphereShape(FieldLayout::kBallRadius)), FieldLayout::BallStart(), FieldLayout::kBallMass,
               false, layers::kBall);
  _ball->setDamping(Damping(0.1f), Damping(0.5f));
  _ball->setRestitution(0.5f);
  // The sweep starts when the ball moves over 0.15 m in a step, which is 7.5 m/s; a kick at 12 m/s
  // covers 0.24 m.
  _ball->setCcdMotionThreshold(0.5f * FieldLayout::kBallRadius);
  _ball->setCcdSweptSphereRadius(0.8f * FieldLayout::kBallRadius);

  btCollisionShape* goalShape = shape(new btBoxShape(Bt(FieldLayout::kGoalSize * 0.5f)));
  btCollisionShape* keeperShape = shape(new btBoxShape(Bt(FieldLayout::kKeeperSize * 0.5f)));
  for (int side = 0; side < 2; ++side) {
    _goals.push_back(plain(goalShape, FieldLayout::GoalPosition(side),
                           btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE,
                           DISABLE_DEACTIVATION, layers::kCageZones));
    _keepers.push_back(body(keeperShape, FieldLayout::KeeperPosition(side, 0), 0.0f, true, layers::kKeepers));
  }

  // Bullet's capsule height is the distance between the two cap centres: 1.8 - 0.8 = 1.0 m.
  btCollisionShape* capsule = shape(new btCapsuleShape(
      FieldLayout::kCharacterRadius, FieldLayout::kCharacterHeight - 2.0f * FieldLayout::kCharacterRadius));
  btCollisionShape* zoneShape = shape(new btSphereShape(FieldLayout::kZoneRadius));
  for (int i = 0; i < FieldLayout::kCharacters; ++i) {
    btRigidBody* character =
        body(capsule, FieldLayout::CharacterStart(i), FieldLayout::kCharacterMass, false, layers::kCharacters);
    character->setAngularFactor(btVector3(0, 0, 0));
    character->setLinearFactor(btVector3(1, 0, 1));
    _characters.push_back(character);
    btCollisionObject* zone = plain(zoneShape, FieldLayout::CharacterStart(i),
                                    btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE,
                                    DISABLE_DEACTIVATION, layers::kRangeZones, character);
    _zones.push_back(zone);
  }
  _pairs.reserve(256);
  _previous.reserve(256);
}

RawScene::~RawScene() {
  // The world holds plain pointers, so objects leave it before they are freed. Members then go in
  // reverse order of declaration, which destroys the world before the solver, broadphase and
  // dispatcher it uses.
  for (auto& object : _objects) _world->removeCollisionObject(object.get());
  _objects.clear();
}

glm::vec3 RawScene::ballPosition() const { return Glm(_ball->getWorldTransform().getOrigin()); }

std::uint64_t RawScene::PoseHash() const {
  bench::PoseHash hash;
  auto add = [&hash](const btRigidBody& body) {
    const btTransform& t = body.getWorldTransform();
    const btQuaternion q = t.getRotation();
    hash.Add(Glm(t.getOrigin()), glm::normalize(glm::quat(q.w(), q.x(), q.y(), q.z())));
  };
  add(*_ball);
  for (const btRigidBody* keeper : _keepers) add(*keeper);
  for (const btRigidBody* character : _characters) add(*character);
  return hash.value();
}

void RawScene::Step() {
  if (_resetBall || FieldLayout::BallOut(ballPosition())) {
    _resetBall = false;
    // Like a Transform teleport: the position changes, the rotation stays (as a Transform
    // holds it, normalised).
    const btQuaternion q = _ball->getWorldTransform().getRotation();
    const glm::quat kept = glm::normalize(glm::quat(q.w(), q.x(), q.y(), q.z()));
    const btTransform start(btQuaternion(kept.x, kept.y, kept.z, kept.w), Bt(FieldLayout::BallStart()));
    _ball->setWorldTransform(start);
    _ball->setInterpolationWorldTransform(start);
    _ball->setLinearVelocity(btVector3(0, 0, 0));
    _ball->setAngularVelocity(btVector3(0, 0, 0));
    _ball->activate(true);
  }
  // Read once, after any reset, so every character decides on the same position. If two kick in
  // one step, the later one's velocity stays.
  const glm::vec3 ball = ballPosition();
  for (int i = 0; i < FieldLayout::kCharacters; ++i) {
    btRigidBody& character = *_characters[static_cast<std::size_t>(i)];
    const glm::vec3 position = Glm(character.getWorldTransform().getOrigin());
    const glm::vec3 run = _script.CharacterVelocity(i, position, ball);
    const btVector3 v(run.x, character.getLinearVelocity().y(), run.z);
    character.setLinearVelocity(v);
    // Setting a velocity does not wake a sleeping body; a character told to stand still is left
    // free to fall asleep.
    if (!v.isZero()) character.activate(true);
    const MatchScript::Kick kick = _script.KickBy(i, position, ball);
    if (kick.kick) {
      _ball->setLinearVelocity(Bt(kick.velocity));
      _ball->activate(true);
    }
  }
  for (int side = 0; side < 2; ++side) {
    // The pose for the end of this step, hence + 1, read before EndStep advances the counter.
    // Bullet turns the difference into the keeper's velocity.
    _keepers[static_cast<std::size_t>(side)]->setWorldTransform(
        At(FieldLayout::KeeperPosition(side, _script.step() + 1)));
  }
  _script.EndStep();
  for (std::size_t i = 0; i < _zones.size(); ++i) _zones[i]->setWorldTransform(_characters[i]->getWorldTransform());

  // With 0 substeps Bullet runs exactly one step of the given length and carries no time over.
  _world->stepSimulation(FieldLayout::kStep, 0, FieldLayout::kStep);
  TrackTriggers();
}

void RawScene::TrackTriggers() {
  _previous.swap(_pairs);
  _pairs.clear();
  auto add = [this](const btCollisionObject* a, const btCollisionObject* b) {
    const auto ia = static_cast<std::uint64_t>(a->getUserIndex());
    const auto ib = static_cast<std::uint64_t>(b->getUserIndex());
    // Smaller id in the high half, so a pair has one key in either order: ball 1 and goal 2 give 1
    // << 32 | 2.
    _pairs.push_back(ia < ib ? (ia << 32 | ib) : (ib << 32 | ia));
  };
  for (const engine::physics::TriggerDispatcher::Touch& touch : _dispatcher->touchingTriggers()) {
    add(touch.first, touch.second);
  }
  const int manifolds = _dispatcher->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold& manifold = *_dispatcher->getManifoldByIndexInternal(m);
    const btCollisionObject* a = manifold.getBody0();
    const btCollisionObject* b = manifold.getBody1();
    if (a->hasContactResponse() && b->hasContactResponse()) continue;
    bool touching = false;
    for (int p = 0; p < manifold.getNumContacts() && !touching; ++p) {
      // Bullet also keeps points that are near but still apart, with a positive distance.
      touching = manifold.getContactPoint(p).getDistance() <= 0.0f;
    }
    if (touching) add(a, b);
  }
  std::sort(_pairs.begin(), _pairs.end());
  // A pair may be listed more than once; the merge below needs sorted, unique keys to count it
  // once.
  _pairs.erase(std::unique(_pairs.begin(), _pairs.end()), _pairs.end());

  const auto ballId = static_cast<std::uint64_t>(_ball->getUserIndex());
  std::size_t p = 0;
  std::size_t c = 0;
  // Walks both sorted lists together. Previous {A, B} and current {B, C} count an exit for A, a
  // stay for B and an enter for C.
  while (p < _previous.size() || c < _pairs.size()) {
    if (c == _pairs.size() || (p < _previous.size() && _previous[p] < _pairs[c])) {
      ++_totals.triggerExit;
      ++p;
    } else if (p == _previous.size() || _pairs[c] < _previous[p]) {
      ++_totals.triggerEnter;
      const std::uint64_t key = _pairs[c];
      for (const btCollisionObject* goal : _goals) {
        const auto id = static_cast<std::uint64_t>(goal->getUserIndex());
        // Checked on enter only, so a ball resting in the goal scores once.
        if (key == (std::min(id, ballId) << 32 | std::max(id, ballId))) {
          _resetBall = true;
          ++_totals.goals;
        }
      }
      ++c;
    } else {
      ++_totals.triggerStay;
      ++p;
      ++c;
    }
  }
}

}  // namespace bench
