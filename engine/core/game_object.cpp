/*
 * Keeps an object's place in the hierarchy, its tag and layer, and its owned components, and tells
 * the World whenever one of these affects activation, layers or registration. A component is first
 * bound, which gives it its object and World, and then attached, which hands over ownership and
 * announces it. By-name messages run over the same component list.
 */
#include "engine/core/game_object.h"

#include "engine/core/error.h"
#include "engine/core/tags.h"
#include "engine/core/world.h"

namespace engine {

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string tag) {
  // Interned before the move, which would leave `tag` without its text.
  _tagId = world().Get<Tags>().Intern(tag);
  _tag = std::move(tag);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) throw ArgumentOutOfRange("layer", "must be 0..31");
  if (layer == _layer) return;
  _layer = layer;
  world().NoteLayerChange();
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  world().ApplyActivation(*this);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
  for (const GameObject* o = _parent; o; o = o->_parent) {
    if (o == &ancestor) return true;
  }
  return false;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  // Refusing cycles keeps the parent walk in IsChildOf finite.
  if (parent == this || (parent && parent->IsChildOf(*this))) {
    throw ArgumentOutOfRange("parent", "an object cannot be parented under itself or its descendants");
  }
  // The world pose is read while the old parent is still linked; afterwards it would be measured
  // against the new one.
  const glm::vec3 position = _transform.position();
  const glm::quat rotation = _transform.rotation();
  const glm::vec3 scale = _transform.lossyScale();
  if (_parent) std::erase(_parent->_children, this);
  _parent = parent;
  if (parent) parent->_children.push_back(this);
  _transform.MarkStale();
  if (worldPositionStays) {
    _transform.SetPositionAndRotation(position, rotation);
    const glm::vec3 parentScale = parent ? parent->transform().lossyScale() : glm::vec3(1.0f);
    // World scale 6 under a parent scale of 2 gives local 3; an axis where the parent is zero
    // takes the world scale undivided.
    _transform.SetLocalScale(glm::vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                                       parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                                       parentScale.z != 0 ? scale.z / parentScale.z : scale.z));
  }
  world().ApplyActivation(*this);
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (GameObject* child : _children) {
    if (child->_name == name) return child;
  }
  return nullptr;
}

GameObject* GameObject::FindPath(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    current = current->FindChild(part);
    if (!current) return nullptr;
    if (slash == std::string_view::npos) break;
    // "Body/Detection" finds Body, then continues with "Detection". An empty path returns this
    // object.
    path.remove_prefix(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

void GameObject::Bind(Component& component, std::uint8_t frameCallbacks, bool hearsContacts) {
  component._gameObject = this;
  component._world = &world();
  component._frameCallbacks = frameCallbacks;
  component._hearsContacts = hearsContacts;
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
  Component& ref = *component;
  _components.push_back(std::move(component));
  // A remembered null answer would otherwise hide the new component. This and the contact list are
  // settled before the World is told, because Awake may run there.
  ForgetLookups();
  if (ref._hearsContacts) _contactListeners.push_back(&ref);
  world().OnComponentAdded(ref);
  return ref;
}

int GameObject::SendMessage(std::string_view name, const MessageArg& arg) {
  int called = 0;
  // An index and a fresh size check are used because an operation may add components and
  // reallocate the vector.
  for (std::size_t i = 0; i < _components.size(); ++i) {
    Component& c = *_components[i];
    if (c._destroyed || !c.Exposes(name)) continue;
    world().Guard(c, name, [&] { c.Call(name, arg); });
    ++called;
  }
  return called;
}

}  // namespace engine
