#include "engine/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Camera.h"
#include "engine/PhaseTicks.h"
#include "engine/TriggerReceiver.h"

namespace engine {
namespace {
struct Contact {
    // Strong holds: an exit may come a frame after a collider was destroyed, and its receivers
    // still get a collider (and object) they can read.
    std::shared_ptr<Collider2D> a, b;
    GameObjectPtr objectA, objectB;
};

struct Contacts {
    std::vector<std::weak_ptr<Collider2D>> colliders;
    std::vector<Contact> touching;
    // One pass's working lists, kept at size so a warm pass allocates nothing; emptied after
    // each pass so they hold no collider past it.
    std::vector<std::shared_ptr<Collider2D>> live;
    std::vector<Contact> ended, kept, began;
};

std::weak_ptr<Contacts> gContacts;
uint64_t gNextCollider = 1;

std::shared_ptr<Contacts> Current(bool create) {
    auto contacts = gContacts.lock();
    if (!contacts && create) {
        contacts = std::make_shared<Contacts>();
        gContacts = contacts;
    }
    return contacts;
}

void Tell(GameObject& object, Collider2D* other, bool enter) {
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
    // A receiver may add or remove components: the call runs over a copy, in a buffer kept at
    // size (a call inside a call has its own).
    thread_local std::vector<std::shared_ptr<Component>> scratch;
    thread_local bool inUse = false;
    std::vector<std::shared_ptr<Component>> nested;
    auto& components = inUse ? nested : scratch;
    const bool outer = !inUse;
    inUse = true;
    components.assign(object.Components().begin(), object.Components().end());
    struct Done {
        std::vector<std::shared_ptr<Component>>& list;
        bool outer;
        ~Done() {
            list.clear();
            if (outer) inUse = false;
        }
    } done{components, outer};
    for (auto& c : components) {
        if (c->IsDestroyed()) continue;
        if (auto* r = dynamic_cast<TriggerReceiver*>(c.get())) {
            if (enter)
                r->OnTriggerEnter2D(other);
            else
                r->OnTriggerExit2D(other);
        }
    }
}

bool Live(const Collider2D& c) { return c.IsActiveAndEnabled(); }

void ComputeContacts(Contacts& contacts) {
    std::erase_if(contacts.colliders, [](auto& w) { return w.expired(); });
    auto& live = contacts.live;
    auto& ended = contacts.ended;
    auto& kept = contacts.kept;
    auto& began = contacts.began;
    for (auto& w : contacts.colliders)
        if (auto c = w.lock(); c && Live(*c)) live.push_back(c);

    auto same = [](const Contact& k, const Collider2D* x, const Collider2D* y) {
        return (k.a.get() == x && k.b.get() == y) || (k.a.get() == y && k.b.get() == x);
    };
    // Exits first, for contacts that ended.
    for (auto& k : contacts.touching) {
        bool still = Live(*k.a) && Live(*k.b) && k.a->Overlaps(*k.b);
        (still ? kept : ended).push_back(k);
    }
    contacts.touching.swap(kept);
    kept.clear();
    for (auto& k : ended) {
        Tell(*k.objectA, k.b.get(), false);
        Tell(*k.objectB, k.a.get(), false);
    }
    // Then enters, for pairs that began.
    for (std::size_t i = 0; i < live.size(); ++i)
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            auto& x = live[i];
            auto& y = live[j];
            if (!x->isTrigger && !y->isTrigger) continue;
            if (&x->gameObject() == &y->gameObject()) continue;
            if (!x->Overlaps(*y)) continue;
            bool known = std::any_of(contacts.touching.begin(), contacts.touching.end(),
                                     [&](const Contact& k) { return same(k, x.get(), y.get()); });
            if (known) continue;
            began.push_back({x, y, x->gameObject().shared_from_this(), y->gameObject().shared_from_this()});
        }
    for (auto& k : began) contacts.touching.push_back(k);
    for (auto& k : began) {
        // A receiver of an earlier enter may have switched one of these off; it exits next time.
        Tell(*k.objectA, k.b.get(), true);
        Tell(*k.objectB, k.a.get(), true);
    }
    live.clear();
    ended.clear();
    began.clear();
}
}  // namespace

Collider2D::WorldShape Collider2D::Resolve() const {
    Vector3 p = transform().Position();
    Vector3 s = transform().LossyScale();
    float sx = std::abs(s.x), sy = std::abs(s.y);
    return {{p.x + offset.x * s.x, p.y + offset.y * s.y}, {size.x * sx / 2, size.y * sy / 2}, radius * std::max(sx, sy)};
}

bool Collider2D::OverlapPoint(Vector2 world) const {
    WorldShape w = Resolve();
    if (shape == Shape::Circle) return Vector2::Distance(world, w.center) <= w.radius;
    return std::abs(world.x - w.center.x) <= w.half.x && std::abs(world.y - w.center.y) <= w.half.y;
}

bool Collider2D::Overlaps(const Collider2D& other) const {
    WorldShape a = Resolve(), b = other.Resolve();
    auto boxCircle = [](const WorldShape& box, const WorldShape& circle) {
        float dx = std::max(std::abs(circle.center.x - box.center.x) - box.half.x, 0.0f);
        float dy = std::max(std::abs(circle.center.y - box.center.y) - box.half.y, 0.0f);
        return dx * dx + dy * dy < circle.radius * circle.radius;
    };
    if (shape == Shape::Box && other.shape == Shape::Box)
        return std::abs(a.center.x - b.center.x) < a.half.x + b.half.x && std::abs(a.center.y - b.center.y) < a.half.y + b.half.y;
    if (shape == Shape::Circle && other.shape == Shape::Circle)
        return Vector2::Distance(a.center, b.center) < a.radius + b.radius;
    return shape == Shape::Box ? boxCircle(a, b) : boxCircle(b, a);
}

std::vector<Collider2D*> Collider2D::OverlapPointAll(Vector2 world) {
    std::vector<Collider2D*> hits;
    if (auto contacts = Current(false))
        for (auto& w : contacts->colliders)
            if (auto c = w.lock(); c && Live(*c) && c->OverlapPoint(world)) hits.push_back(c.get());
    return hits;
}

Collider2D::Collider2D() : mCreationOrder(gNextCollider++) {}

Collider2D* Collider2D::Raycast(const Camera& camera, Vector2 screenPoint) {
    auto contacts = Current(false);
    if (!contacts) return nullptr;
    Vector3 world = camera.ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    Collider2D* best = nullptr;
    float bestZ = 0;
    for (auto& w : contacts->colliders) {
        auto c = w.lock();
        if (!c || !Live(*c) || !c->OverlapPoint({world.x, world.y})) continue;
        float z = c->transform().Position().z;
        if (!best || z < bestZ || (z == bestZ && c->mCreationOrder > best->mCreationOrder)) {
            best = c.get();
            bestZ = z;
        }
    }
    return best;
}

void Collider2D::OnEnable() {
    auto contacts = Current(false);
    if (!contacts) {
        contacts = Current(true);
        // The engine's system owns the contact table; it goes with the engine.
        PhaseTicks::Add(Engine::Phase::Triggers, [contacts] { ComputeContacts(*contacts); });
    }
    auto self = std::static_pointer_cast<Collider2D>(shared_from_this());
    for (auto& w : contacts->colliders)
        if (w.lock() == self) return;
    contacts->colliders.push_back(self);
}

void Collider2D::OnDisable() {
    // Stays listed; the next trigger phase sees it off and ends its contacts.
}

}  // namespace engine
