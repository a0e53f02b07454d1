#pragma once
// The benchmark scene built directly on Bullet: the same bodies, settings and script as the
// planned MatchScene (plane pitch, the project's layer plan as Bullet collision groups), added in
// the same order, with trigger Enter/Stay/Exit derived from sorted sets of touching pairs. It
// uses the engine's Bullet-level pieces that change what Bullet computes (the trigger dispatcher),
// so that both sides do the same work and the comparison measures the engine's own overhead.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/testing/physics/match_script.h"

class btCollisionShape;
class btCollisionObject;
class btRigidBody;
class btDefaultCollisionConfiguration;
class btDbvtBroadphase;
struct btOverlapFilterCallback;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;

namespace engine::physics {
class TriggerDispatcher;
}

namespace bench {

struct RawTotals {
  std::uint64_t triggerEnter = 0;
  std::uint64_t triggerStay = 0;
  std::uint64_t triggerExit = 0;
  std::uint64_t goals = 0;
};

class RawScene {
 public:
  RawScene();
  ~RawScene();
  RawScene(const RawScene&) = delete;
  RawScene& operator=(const RawScene&) = delete;

  /// One 0.02 s step: script, Bullet step, trigger pairs.
  void Step();
  const RawTotals& totals() const { return _totals; }
  glm::vec3 ballPosition() const;
  /// Same poses in the same order as MatchScene::PoseHash.
  std::uint64_t PoseHash() const;

 private:
  void TrackTriggers();

  std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
  std::unique_ptr<engine::physics::TriggerDispatcher> _dispatcher;
  std::unique_ptr<btDbvtBroadphase> _broadphase;
  std::unique_ptr<btOverlapFilterCallback> _filter;
  std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
  std::unique_ptr<btDiscreteDynamicsWorld> _world;
  std::vector<std::unique_ptr<btCollisionShape>> _shapes;
  std::vector<std::unique_ptr<btCollisionObject>> _objects;  // everything added to the world

  btRigidBody* _ball = nullptr;
  std::vector<btRigidBody*> _characters;
  std::vector<btCollisionObject*> _zones;
  std::vector<btRigidBody*> _keepers;
  std::vector<btCollisionObject*> _goals;

  MatchScript _script;
  bool _resetBall = false;
  std::vector<std::uint64_t> _pairs;
  std::vector<std::uint64_t> _previous;
  RawTotals _totals;
};

}  // namespace bench
