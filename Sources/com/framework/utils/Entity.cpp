#include "com/framework/utils/Entity.h"

#include "lang/Error.h"
#include "lang/Text.h"
#include "lang/Trace.h"

namespace com::framework::utils
{

void Entity::update(double dt)
{
    // The length is read anew after every child, so children appended during the pass are updated in it.
    // Each child is held while it updates, since its update may grow mChildren.
    for (std::size_t index = 0; index < mChildren.size(); ++index)
    {
        auto child = mChildren[index];
        if (child->mLimbo)
        {
            continue;
        }
        child->update(dt);
        if (!child->mIsDead)
        {
            continue;
        }
        if (pool)
        {
            child->mLimbo = true;
            ++mChildrenInLimbo;
            child->limboStart();
        }
        else
        {
            child->destroy();
            sToDelete.push_back(static_cast<int32_t>(index));
        }
    }
    // The indexes are ascending; each removal shifts the later ones down by one.
    for (std::size_t j = 0; j < sToDelete.size(); ++j)
    {
        auto position = static_cast<std::size_t>(sToDelete[j]) - j;
        mChildren.erase(mChildren.begin() + static_cast<std::ptrdiff_t>(position));
    }
    sToDelete.clear();
}

void Entity::destroy()
{
    for (std::size_t index = 0; index < mChildren.size(); ++index)
    {
        auto child = mChildren[index];
        child->destroy();
    }
    mParent = nullptr;
}

void Entity::limboStart()
{
    throw lang::Error("override this function recycle object");
}

void Entity::render()
{
    for (std::size_t index = 0; index < mChildren.size(); ++index)
    {
        auto child = mChildren[index];
        child->render();
    }
}

std::shared_ptr<Entity> Entity::addChild(std::shared_ptr<Entity> child)
{
    child->mParent = this;
    mChildren.push_back(child);
    return child;
}

void Entity::clear()
{
    for (std::size_t index = 0; index < mChildren.size(); ++index)
    {
        auto child = mChildren[index];
        child->limboStart();
        child->mLimbo = true;
    }
    mChildrenInLimbo = currentCapacity();
}

void Entity::notify(const Entity*, const std::string& message, const std::optional<std::string>& args)
{
    lang::trace(lang::cat("Unhandled message: ", message, ", args: ", args ? *args : lang::str(nullptr)));
}

} // namespace com::framework::utils
