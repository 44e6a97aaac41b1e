/*
 * Sends each lifecycle call of a JournalComponent through Note, which adds a line to one
 * process-wide list and then runs the test's hook for that call. The list keeps its entries from
 * one test to the next, so a test that compares the whole list has to clear it first.
 */
#pragma once

// Test components that write their lifecycle calls into a journal, as "<object>.<call>@<frame>".

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_visitor.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace support {

class LifecycleJournal {
 public:
  static std::vector<std::string>& Entries() {
    // Created on first use, so it is ready even for code that runs during static initialization.
    static std::vector<std::string> entries;
    return entries;
  }
  static void Clear() { Entries().clear(); }
};

class JournalComponent : public engine::Component {
 public:
  // Runs inside the named call, after it is journaled.
  std::function<void(JournalComponent&)> onAwake, onStart, onUpdate, onLateUpdate, onDestroy;
  std::string label;

  void Visit(engine::FieldVisitor& visitor) override {
    engine::VisitField(visitor, "label", label);
  }

 protected:
  void Awake() override { Note("Awake", onAwake); }
  // OnEnable and OnDisable are only journaled; the empty function means there is no hook to run.
  void OnEnable() override { Note("OnEnable", {}); }
  void Start() override { Note("Start", onStart); }
  void Update() override { Note("Update", onUpdate); }
  void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
  void OnDisable() override { Note("OnDisable", {}); }
  void OnDestroy() override { Note("OnDestroy", onDestroy); }

 private:
  void Note(const char* call, const std::function<void(JournalComponent&)>& then) {
    // An empty label falls back to the object's name. With the label "a", an update in frame 3
    // becomes a.Update@3.
    const std::string who = label.empty() ? GetObject().Name() : label;
    LifecycleJournal::Entries().push_back(who + "." + call + "@" +
                                          std::to_string(GetWorld().GetTime().frameCount));
    if (then) then(*this);
  }
};

// Registered so that scene and template files can name it.
inline const bool kJournalComponentRegistered =
    (engine::ComponentRegistry::Shared().Register<JournalComponent>("JournalComponent"), true);

}  // namespace support
