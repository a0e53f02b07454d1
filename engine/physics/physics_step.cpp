// The per-step pose exchange between Transforms and Bullet.

#include "engine/core/game_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_scene.h"

namespace engine::physics {

void PhysicsScene::PushPoses(bool forStep) {
  for (std::size_t i = 0; i < _bodies.size(); ++i) {
    BodySlot& b = _bodies[i];
    Rigidbody* rb = b.rigidbody.Get();
    if (!rb) continue;
    const int layer = rb->gameObject().layer();
    if (layer != b.layer) {
      b.layer = layer;
      if (b.inWorld) Readd(*b.body, static_cast<int>(i));
    }
    Transform& t = rb->transform();
    const glm::vec3 position = t.position();
    const glm::quat rotation = t.rotation();
    btRigidBody& body = *b.body;
    if (b.kinematic) {
      const bool move = rb->_hasMovePosition || rb->_hasMoveRotation;
      const glm::vec3 targetPosition = rb->_hasMovePosition ? rb->_movePosition : position;
      const glm::quat targetRotation = rb->_hasMoveRotation ? rb->_moveRotation : rotation;
      if (targetPosition != rb->_syncedPosition || targetRotation != rb->_syncedRotation) {
        const btTransform pose = ToBullet(targetPosition, targetRotation);
        // Bullet derives a kinematic velocity from the previous pose: a move keeps it, a
        // Transform change is a teleport and starts from rest.
        body.setWorldTransform(pose);
        if (!move) body.setInterpolationWorldTransform(pose);
        rb->_syncedPosition = targetPosition;
        rb->_syncedRotation = targetRotation;
        if (!forStep && b.inWorld) _dynamics->updateSingleAabb(&body);
      }
      continue;
    }
    const bool moved = rb->_hasMovePosition || rb->_hasMoveRotation;
    if (moved || position != rb->_syncedPosition || rotation != rb->_syncedRotation) {
      // A teleport: the Transform (or MovePosition) was set since physics last wrote it.
      if (moved) {
        t.SetPositionAndRotation(rb->_hasMovePosition ? rb->_movePosition : position,
                                 rb->_hasMoveRotation ? rb->_moveRotation : rotation);
        rb->_hasMovePosition = false;
        rb->_hasMoveRotation = false;
      }
      const glm::vec3 p = t.position();
      const glm::quat r = t.rotation();
      const btTransform pose = ToBullet(p, r);
      body.setWorldTransform(pose);
      body.setInterpolationWorldTransform(pose);
      body.activate(true);
      rb->_syncedPosition = p;
      rb->_syncedRotation = r;
      if (!forStep) _dynamics->updateSingleAabb(&body);
    }
    if (forStep) {
      rb->_previousStepVelocity = rb->_stepStartVelocity;
      rb->_stepStartVelocity = ToGlm(body.getLinearVelocity());
    }
  }

  for (std::size_t i = 0; i < _colliders.size(); ++i) {
    ColliderSlot& s = _colliders[i];
    Collider* c = s.collider.Get();
    if (!c) continue;
    const Transform& t = c->transform();
    const glm::vec3 scale = t.lossyScale();
    if (scale != s.scale) {
      s.scale = scale;
      if (c->Describe(scale) != s.desc) Rebuild(*c);
    }
    const int layer = c->layer();
    if (layer != s.layer) {
      s.layer = layer;  // queries use it; a body's solid pairs by the body's layer
      if (s.object) Readd(*s.object, -1);
    }
    if (!s.object) continue;  // part of a body's shape
    glm::vec3 position;
    glm::quat rotation;
    ColliderPose(*c, s, position, rotation);
    if (position == s.pushedPosition && rotation == s.pushedRotation) continue;
    s.pushedPosition = position;
    s.pushedRotation = rotation;
    s.object->setWorldTransform(ToBullet(position, rotation));
    // Active objects get their bounds in the step; sleeping static ones only here.
    if (!forStep || !s.object->isActive()) _dynamics->updateSingleAabb(s.object.get());
  }
}

void PhysicsScene::Step(float dt) {
  PushPoses(true);
  _dynamics->stepSimulation(dt, 0, dt);
  PullPoses();
  CollectContacts();
  DeliverEvents();
}

void PhysicsScene::PullPoses() {
  for (BodySlot& b : _bodies) {
    Rigidbody* rb = b.rigidbody.Get();
    if (!rb) continue;
    Transform& t = rb->transform();
    if (b.kinematic) {
      rb->_previousStepVelocity = rb->_stepStartVelocity;
      rb->_stepStartVelocity = ToGlm(b.body->getLinearVelocity());
      if (!rb->_hasMovePosition && !rb->_hasMoveRotation) continue;
      t.SetPositionAndRotation(rb->_syncedPosition, rb->_syncedRotation);
      rb->_hasMovePosition = false;
      rb->_hasMoveRotation = false;
    } else {
      if (!b.body->isActive()) continue;
      const btTransform& pose = b.body->getWorldTransform();
      t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
    }
    // What the Transform now reads is what counts as "unmoved" before the next step.
    rb->_syncedPosition = t.position();
    rb->_syncedRotation = t.rotation();
  }
}

}  // namespace engine::physics
