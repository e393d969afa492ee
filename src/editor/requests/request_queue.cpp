// The entry of every request (Command) and the queue of those that wait
// while a render runs.

#include "editor/requests/request_queue.h"

#include "editor/requests/graphic_editor.h"

namespace zavo {

bool ServedWhileRendering(int code) {
  // Opening the console is one: the goals typed into it still wait.
  switch (static_cast<Request>(code)) {
    case Request::ImageSize:
    case Request::DrawView:
    case Request::MayResize:
    case Request::SingleView:
    case Request::IsModified:
    case Request::OpenPrologConsole:
    case Request::ToggleObjectEditing: return true;
    default: return false;
  }
}

void RequestQueue::Push(const EDCommand& command) {
  waiting_.push_back({command.code, command.text != nullptr ? command.text : "", command.text != nullptr,
                      command.value});
}

}  // namespace zavo

void CG_GraphicEditor::RequestQueueDeleter::operator()(zavo::RequestQueue* queue) const { delete queue; }

int CG_GraphicEditor::Command(EDCommand& command) {
  if (renderRun.rendering != 0 && !zavo::ServedWhileRendering(command.code)) {
    if (requestQueue_ == nullptr) requestQueue_.reset(new zavo::RequestQueue);
    requestQueue_->Push(command);
    return 0;
  }
  // Whatever path the request takes, the waits it began end with it.
  const int depth = interfaces.waitDepth;
  struct WaitBalance {
    CG_GraphicEditor& editor;
    int depth;
    ~WaitBalance() { editor.EndWaitsDownTo(depth); }
  } balance{*this, depth};
  return Dispatch(command);
}

void CG_GraphicEditor::ServeQueuedRequests() {
  while (renderRun.rendering == 0 && requestQueue_ != nullptr && !requestQueue_->Empty()) {
    requestQueue_->ServeFirst([this](EDCommand& command) { Command(command); });
  }
  RunQueuedGoals();
}
