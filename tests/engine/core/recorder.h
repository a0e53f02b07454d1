/*
 * Every overridden callback appends name(), a dot and its own name to one vector, so entries from
 * several components sharing it interleave in call order. Update and FixedUpdate also raise public
 * counters.
 */
#pragma once
// A component that writes every lifecycle call into a shared journal, for order tests.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine::test {

using Journal = std::vector<std::string>;

class Recorder : public Component {
 public:
  explicit Recorder(Journal& journal) : _journal(journal) {}
  int updates = 0;
  int fixedUpdates = 0;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    ++fixedUpdates;
    Note("FixedUpdate");
  }
  void Update() override {
    ++updates;
    Note("Update");
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }

  void Note(const char* what) { _journal.push_back(name() + "." + what); }

 private:
  // Held by reference, so the journal must outlive the component, including its OnDestroy call.
  Journal& _journal;
};

}  // namespace engine::test
