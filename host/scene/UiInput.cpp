#include "host/scene/UiInput.h"

namespace host {

bool UiInput::IsClickable(ObjRef obj) const {
  if (!scene_.ActiveInHierarchy(obj)) return false;
  const Collider* c = scene_.Get<Collider>(obj);
  if (!c || !c->enabled) return false;
  const PushButton* b = scene_.Get<PushButton>(obj);
  return !b || b->enabled;
}

bool UiInput::Click(ObjRef obj) {
  if (!IsClickable(obj)) return false;
  if (ClickSound* s = scene_.Get<ClickSound>(obj); s && s->clip && !s->clip->name.empty()) {
    ++s->playCount;
    played_.push_back(s->clip->name);
  }
  if (Toggle* t = scene_.Get<Toggle>(obj)) {
    if (t->group == 0) {
      t->Set(!t->value);
    } else if (!t->value) {
      int group = t->group;
      for (ObjRef sib : scene_.Children(scene_.Parent(obj))) {
        Toggle* o = scene_.Get<Toggle>(sib);
        if (sib != obj && o && o->group == group) o->Set(false);
      }
      if (Toggle* again = scene_.Get<Toggle>(obj)) again->Set(true);
    }
  }
  // Copies first: the handler may destroy the object and with it the listener.
  std::function<void(ObjRef)> own;
  if (const EventListener* l = scene_.Get<EventListener>(obj)) own = l->onClick;
  std::function<void(ObjRef)> guide;
  if (scene_.GuideCaptured() == obj) guide = scene_.GuideHandler();
  bool handled = false;
  if (own) {
    own(obj);
    handled = true;
  }
  if (guide) {
    guide(obj);
    handled = true;
  }
  return handled;
}

bool UiInput::Press(ObjRef obj, bool pressed) {
  // A release reaches a live object even when it stopped taking input while
  // held, so press handlers (long-press timers) always see their end.
  if (pressed ? !IsClickable(obj) : !scene_.IsAlive(obj)) return false;
  std::function<void(ObjRef, bool)> fn;
  if (const EventListener* l = scene_.Get<EventListener>(obj)) fn = l->onPress;
  if (!fn) return false;
  fn(obj, pressed);
  return true;
}

}  // namespace host
