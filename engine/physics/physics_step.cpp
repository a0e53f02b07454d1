// The per-step work of a PhysicsScene: pending structure, and the pose exchange between
// Transforms and Bullet.
//
// Poses: physics remembers each Transform's pose version after writing or reading it; a
// different version before the next step means something else moved the object (a teleport
// for a body, a new place for a standalone collider). Nothing is recomputed for objects that
// did not move.

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_scene.h"

namespace engine::physics {

void PhysicsScene::Flush() {
  // Objects enter Bullet's world even when they were parked meanwhile (then out of every
  // pair): enabling them later allocates nothing.
  for (const Entry& e : _pending) {
    if (e.body) {
      if (_bodies[static_cast<std::size_t>(e.slot)].dirty) ResolveBody(e.slot, false);
      continue;
    }
    ColliderSlot& s = _colliders[static_cast<std::size_t>(e.slot)];
    if (s.serial != e.serial || !s.object || s.objectInWorld) continue;
    ColliderPose(s, s.pushedPosition, s.pushedRotation);
    s.object->setWorldTransform(ToBullet(s.pushedPosition, s.pushedRotation));
    s.seenVersion = s.transform->poseVersion();
    AddToWorld(*s.object, s.layer, -1);
    s.objectInWorld = true;
  }
  _pending.clear();
  if (!_anyDirty) return;
  _anyDirty = false;
  for (std::size_t i = 0; i < _bodies.size(); ++i) {
    if (_bodies[i].dirty) ResolveBody(static_cast<int>(i), false);
  }
}

void PhysicsScene::PushPoses(bool forStep) {
  Flush();
  // Layers are looked at only when some object of the World changed layer since the last push.
  const bool layersChanged = _world.layerChanges() != _seenLayerChanges;
  _seenLayerChanges = _world.layerChanges();
  for (std::size_t i = 0; i < _bodies.size(); ++i) {
    BodySlot& b = _bodies[i];
    if (!b.enabled) continue;  // an enabled slot holds a live body
    Rigidbody* rb = b.component;
    if (layersChanged && b.object->layer() != b.layer) {
      b.layer = b.object->layer();
      if (b.inWorld) SetFilter(*b.body, b.layer);
    }
    Transform& t = b.object->transform();
    btRigidBody& body = *b.body;
    const bool move = rb->_hasMovePosition || rb->_hasMoveRotation;
    if (b.kinematic) {
      if (move) {
        const glm::vec3 targetPosition = rb->_hasMovePosition ? rb->_movePosition : t.position();
        const glm::quat targetRotation = rb->_hasMoveRotation ? rb->_moveRotation : t.rotation();
        if (targetPosition != rb->_syncedPosition || targetRotation != rb->_syncedRotation) {
          // Bullet derives a kinematic velocity from the previous pose: a move keeps it.
          body.setWorldTransform(ToBullet(targetPosition, targetRotation));
          rb->_syncedPosition = targetPosition;
          rb->_syncedRotation = targetRotation;
          if (!forStep && b.inWorld) _dynamics->updateSingleAabb(&body);
        }
      } else if (t.poseVersion() != b.syncedVersion) {
        // A Transform change is a teleport and starts from rest.
        PlaceBody(b, *rb);
        if (!forStep && b.inWorld) _dynamics->updateSingleAabb(&body);
      }
      continue;
    }
    if (move || t.poseVersion() != b.syncedVersion) {
      // A teleport: the Transform (or MovePosition) was set since physics last wrote it.
      if (move) {
        t.SetPositionAndRotation(rb->_hasMovePosition ? rb->_movePosition : t.position(),
                                 rb->_hasMoveRotation ? rb->_moveRotation : t.rotation());
        rb->_hasMovePosition = false;
        rb->_hasMoveRotation = false;
      }
      PlaceBody(b, *rb);
      body.activate(true);
      if (!forStep) _dynamics->updateSingleAabb(&body);
    }
    if (forStep) {
      rb->_previousStepVelocity = rb->_stepStartVelocity;
      rb->_stepStartVelocity = ToGlm(body.getLinearVelocity());
    }
  }

  bool rebuilt = false;
  for (std::size_t i = 0; i < _colliders.size(); ++i) {
    ColliderSlot& s = _colliders[i];
    if (!s.enabled) continue;  // an enabled slot holds a live collider
    const Transform& t = *s.transform;
    if (layersChanged && t.gameObject().layer() != s.layer) {
      s.layer = t.gameObject().layer();  // queries use it; a body's solid pairs by the body's layer
      if (s.objectInWorld) SetFilter(*s.object, s.layer);
    }
    const std::uint32_t version = t.poseVersion();
    if (version == s.seenVersion) continue;
    s.seenVersion = version;
    const glm::vec3 scale = t.lossyScale();
    if (scale != s.scale) {
      s.scale = scale;
      Collider& c = *s.component;
      if (c.Describe(scale) != s.desc) {
        Rebuild(c);
        rebuilt = true;
      }
    }
    if (!s.live || !s.objectInWorld) continue;  // part of a body's shape
    glm::vec3 position;
    glm::quat rotation;
    ColliderPose(s, position, rotation);
    if (position == s.pushedPosition && rotation == s.pushedRotation) continue;
    // Only physics places a standalone object: an unturned one keeps the basis it was given.
    const bool turned = !SameBits(rotation, s.pushedRotation);
    s.pushedPosition = position;
    s.pushedRotation = rotation;
    s.object->setWorldTransform(turned ? ToBullet(position, rotation)
                                       : btTransform(s.object->getWorldTransform().getBasis(), ToBullet(position)));
    // Active objects get their bounds in the step; sleeping static ones only here.
    if (!forStep || !s.object->isActive()) _dynamics->updateSingleAabb(s.object.get());
  }
  if (rebuilt) Flush();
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
    if (!b.enabled) continue;  // an enabled slot holds a live body
    Transform& t = b.object->transform();
    if (b.kinematic) {
      Rigidbody& rb = *b.component;
      rb._previousStepVelocity = rb._stepStartVelocity;
      rb._stepStartVelocity = ToGlm(b.body->getLinearVelocity());
      if (!rb._hasMovePosition && !rb._hasMoveRotation) continue;
      t.SetPositionAndRotation(rb._syncedPosition, rb._syncedRotation);
      rb._hasMovePosition = false;
      rb._hasMoveRotation = false;
      b.syncedVersion = t.poseVersion();
      rb._syncedPosition = t.position();
      rb._syncedRotation = t.rotation();
      continue;
    }
    if (!b.body->isActive()) continue;
    const btTransform& pose = b.body->getWorldTransform();
    const bool turned = !SameBits(pose.getBasis(), b.pulledBasis);
    if (turned) {
      b.pulledBasis = pose.getBasis();
      b.pulledRotation = ToGlm(pose.getRotation());
    }
    // Untouched since the previous pull and not turned: the Transform already holds this
    // rotation, only the position is new.
    if (!turned && t.poseVersion() == b.pulledVersion) {
      t.SetPosition(ToGlm(pose.getOrigin()));
    } else {
      t.SetPositionAndRotation(ToGlm(pose.getOrigin()), b.pulledRotation);
    }
    // What the Transform now reads counts as "unmoved" before the next step.
    b.pulledVersion = t.poseVersion();
    b.syncedVersion = b.pulledVersion;
  }
}

}  // namespace engine::physics
