/*
 * Loads controllers from JSON and answers lookups by name or id through two tables of (id, index)
 * pairs. File and text input both end in FromData. BuildIndexes must run after the parameter and
 * state lists are complete and before the first lookup, because the searches see only the sorted
 * tables.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>

#include "engine/resources/data_node.h"
#include "engine/resources/json_file.h"

namespace engine {

namespace {

// Needs a table sorted by id. With (5,1) and (9,0), id 9 gives index 0, while id 7 also stops at
// (9,0), fails the equality test and gives -1.
int FindById(const std::vector<std::pair<int, int>>& table, int id) {
  const auto found =
      std::lower_bound(table.begin(), table.end(), id, [](const std::pair<int, int>& e, int v) { return e.first < v; });
  return found != table.end() && found->first == id ? found->second : -1;
}

}  // namespace

std::string_view AnimatorParameterKindName(AnimatorParameterKind kind) {
  switch (kind) {
    case AnimatorParameterKind::Bool:
      return "bool";
    case AnimatorParameterKind::Int:
      return "int";
    case AnimatorParameterKind::Float:
      return "float";
    case AnimatorParameterKind::Trigger:
      return "trigger";
  }
  // Reached only by a value outside the enum.
  return "?";
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::filesystem::path& file) {
  return FromData(LoadJsonFile(file).Root());
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string file, std::string_view text) {
  return FromData(ParseJsonText(std::move(file), text).Root());
}

// Stored indexes are positions in the lists, so reordering a list makes its table stale. Clearing
// first lets a repeated call start afresh.
void AnimatorController::BuildIndexes() {
  _parameterById.clear();
  _stateById.clear();
  for (std::size_t i = 0; i < _parameters.size(); ++i)
    _parameterById.emplace_back(_parameters[i].id, static_cast<int>(i));
  for (std::size_t i = 0; i < _states.size(); ++i) _stateById.emplace_back(_states[i].id, static_cast<int>(i));
  std::sort(_parameterById.begin(), _parameterById.end());
  std::sort(_stateById.begin(), _stateById.end());
}

int AnimatorController::FindParameter(int id) const { return FindById(_parameterById, id); }

int AnimatorController::FindParameter(std::string_view name) const {
  // The id narrows the search; the name must still match (an unknown name may share an id).
  const int index = FindById(_parameterById, AnimatorNameHash(name));
  return index >= 0 && _parameters[index].name == name ? index : -1;
}

int AnimatorController::FindState(int id) const { return FindById(_stateById, id); }

// Compares the name after the id search for the same reason as parameters do; the id overload has
// no name to compare.
int AnimatorController::FindState(std::string_view name) const {
  const int index = FindById(_stateById, AnimatorNameHash(name));
  return index >= 0 && _states[index].name == name ? index : -1;
}

}  // namespace engine
