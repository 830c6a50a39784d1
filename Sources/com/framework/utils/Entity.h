#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace com::framework::utils
{

// A node of the update tree. Children are updated in the order they were added, once per tick, with the
// fixed step. A child found dead after its own update is destroyed at once and removed from mChildren after
// the pass (or, when this entity pools its children, parked in limbo and kept for recycle).
class Entity
{
public:
    Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    virtual ~Entity() = default;

    // Non-owning back link: set by addChild, cleared by destroy.
    Entity* mParent = nullptr;
    std::vector<std::shared_ptr<Entity>> mChildren;
    bool mIsDead = false;
    // Dead children go into limbo instead of being destroyed.
    bool pool = false;
    // Parked in the parent's pool: skipped by the update pass.
    bool mLimbo = false;
    int32_t mChildrenInLimbo = 0;
    // Indexes of dead children, collected during one pass; empty between passes.
    std::vector<int32_t> sToDelete;

    // The update pass (dt in seconds). Overrides call this base version to update their children.
    virtual void update(double dt);
    // Destroys every child (they stay in mChildren) and clears mParent. Overrides call the base version.
    virtual void destroy();
    // Prepares a child going into limbo for reuse; an entity type kept in a pool supplies its own.
    virtual void limboStart();

    // Visits every child depth first in list order; the entity tree itself draws nothing.
    void render();
    // Appends the child and makes this entity its parent; an earlier parent keeps its link to it.
    std::shared_ptr<Entity> addChild(std::shared_ptr<Entity> child);
    void die() { mIsDead = true; }
    bool isDead() const { return mIsDead; }
    int32_t numAliveChildren() const { return currentCapacity() - mChildrenInLimbo; }
    int32_t currentCapacity() const { return static_cast<int32_t>(mChildren.size()); }
    // Parks every child in limbo.
    void clear();

    // A child of class T revived from limbo, or a new one appended when the pool holds none of that class.
    template <class T> std::shared_ptr<T> recycle()
    {
        if (auto revived = std::dynamic_pointer_cast<T>(
                reviveFromLimbo([](const Entity& e) { return dynamic_cast<const T*>(&e); })))
        {
            return revived;
        }
        auto child = std::make_shared<T>();
        addChild(child);
        return child;
    }

    void onUpdate(double) {}
    void onRender() {}
    void onDestroy() {}
    bool onNotify(const std::string&) { return false; }

    // Traces a message nobody handled; the entity is not used.
    static void notify(const Entity* entity, const std::string& message,
                       const std::optional<std::string>& args = std::nullopt);

private:
    template <class Match> std::shared_ptr<Entity> reviveFromLimbo(Match matches)
    {
        if (mChildrenInLimbo <= 0)
        {
            return nullptr;
        }
        for (const auto& child : mChildren)
        {
            if (child->mLimbo && matches(*child))
            {
                child->mLimbo = false;
                child->mIsDead = false;
                --mChildrenInLimbo;
                return child;
            }
        }
        return nullptr;
    }
};

} // namespace com::framework::utils
