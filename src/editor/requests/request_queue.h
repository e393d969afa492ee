#pragma once

// The requests that wait while a render runs. The window layer keeps
// sending requests during a render (it pumps its events between rows);
// those that could change the scene or the views wait here, in the order
// sent, and are served once the render has ended.

#include <string>
#include <vector>

#include "editor/document/back_to_editor.h"

namespace zavo {

// Whether a request is served at once while a render runs: it neither
// changes the scene nor the views' content.
bool ServedWhileRendering(int code);

class RequestQueue {
public:
  // Keeps the request: its code, its text (copied) and its value.
  void Push(const EDCommand& command);
  bool Empty() const { return waiting_.empty(); }
  // Takes the first request out and hands it to serve as a record of its
  // own (its text alive for the call).
  template <class Serve>
  void ServeFirst(Serve&& serve) {
    Waiting request = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    EDCommand command;
    command.code = request.code;
    command.text = request.hasText ? request.text.c_str() : nullptr;
    command.value = request.value;
    serve(command);
  }

private:
  struct Waiting {
    int code;
    std::string text;
    bool hasText;
    int value;
  };
  std::vector<Waiting> waiting_;
};

}  // namespace zavo
