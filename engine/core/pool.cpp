/*
 * Recycles whole object trees. Build records the local pose, scale and activation of each object
 * in a fresh tree, and Spawn has Restore replay that record on a waiting copy before handing out
 * its root. Objects are held through Refs, so a tree destroyed elsewhere is noticed, and Spawn
 * drops such copies as it meets them. The waiting flag decides whether a copy may be handed out:
 * Build and Despawn set it, Spawn clears it.
 */
#include "engine/core/pool.h"

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/world.h"

namespace engine {

Pool::Pool(World& world, std::string templateName) : _world(world), _template(std::move(templateName)) {}

Pool::Copy Pool::Build() {
  GameObject& root = _world.Get<Templates>().Instantiate(_template);
  Copy copy;
  struct Walk {
    static void Add(GameObject& object, int parent, std::vector<Part>& parts) {
      const Transform& t = object.transform();
      // A parent is pushed before its children, so its index is the smaller one. A root with
      // children A and B, where A has child C, is stored as root, A, C, B with parents -1, 0, 1,
      // 0.
      parts.push_back(Part{&object, parent, t.localPosition(), t.localRotation(), t.localScale(), object.activeSelf()});
      const int self = static_cast<int>(parts.size()) - 1;
      for (GameObject* child : object.children()) Add(*child, self, parts);
    }
  };
  Walk::Add(root, -1, copy.parts);
  root.SetActive(false);
  copy.waiting = true;
  return copy;
}

bool Pool::Usable(const Copy& copy) {
  const GameObject* root = copy.parts.front().object.Get();
  // An object waiting for its destruction can still be reached through its Ref, so a non-null root
  // is not enough.
  return root && !root->destroyPending();
}

bool Pool::Restore(Copy& copy) {
  // Every child is checked before any is changed, so the second loop can dereference the Refs
  // without testing them.
  for (std::size_t i = 1; i < copy.parts.size(); ++i) {
    const GameObject* o = copy.parts[i].object.Get();
    if (!o || o->destroyPending()) return false;
  }
  for (std::size_t i = 1; i < copy.parts.size(); ++i) {
    const Part& part = copy.parts[i];
    GameObject& o = *part.object.Get();
    GameObject* parent = copy.parts[static_cast<std::size_t>(part.parent)].object.Get();
    if (o.parent() != parent) o.SetParent(parent, false);
    Transform& t = o.transform();
    t.SetLocalPosition(part.localPosition);
    t.SetLocalRotation(part.localRotation);
    t.SetLocalScale(part.localScale);
    o.SetActive(part.active);
  }
  copy.parts.front().object.Get()->transform().SetLocalScale(copy.parts.front().localScale);
  return true;
}

void Pool::Warm(std::size_t count) {
  while (waiting() < count) _copies.push_back(Build());
}

GameObject& Pool::Spawn(const glm::vec3& position, const glm::quat& rotation, GameObject* parent) {
  GameObject* root = nullptr;
  // The most recently returned copy first.
  for (std::size_t i = _copies.size(); i-- > 0 && !root;) {
    Copy& copy = _copies[i];
    if (!Usable(copy)) {
      // The loop runs backwards, so erasing here shifts only entries already visited.
      _copies.erase(_copies.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!copy.waiting) continue;
    if (!Restore(copy)) {
      _world.Destroy(*copy.parts.front().object.Get());
      _copies.erase(_copies.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    copy.waiting = false;
    root = copy.parts.front().object.Get();
  }
  if (!root) {
    _copies.push_back(Build());
    ++_grown;
    Copy& copy = _copies.back();
    copy.waiting = false;
    root = copy.parts.front().object.Get();
  }
  // The parent is set first because the world pose is converted into its space, and activation
  // comes last so that the object becomes active already in place.
  root->SetParent(parent, false);
  root->transform().SetPositionAndRotation(position, rotation);
  root->SetActive(true);
  return *root;
}

void Pool::Despawn(GameObject& object) {
  for (Copy& copy : _copies) {
    if (copy.parts.front().object.Get() != &object) continue;
    if (copy.waiting) return;
    object.SetActive(false);
    object.SetParent(nullptr, true);
    copy.waiting = true;
    return;
  }
  throw ArgumentOutOfRange("copy", object.name() + " is not a copy of pool \"" + _template + "\"");
}

void Pool::Clear() {
  for (Copy& copy : _copies) {
    if (copy.waiting && Usable(copy)) _world.Destroy(*copy.parts.front().object.Get());
  }
  // This also drops waiting entries whose root was already destroyed and so was skipped above.
  std::erase_if(_copies, [](const Copy& copy) { return copy.waiting; });
}

std::size_t Pool::waiting() const {
  std::size_t n = 0;
  for (const Copy& copy : _copies) n += copy.waiting && Usable(copy) ? 1 : 0;
  return n;
}

std::size_t Pool::out() const {
  std::size_t n = 0;
  for (const Copy& copy : _copies) n += !copy.waiting && Usable(copy) ? 1 : 0;
  return n;
}

}  // namespace engine
