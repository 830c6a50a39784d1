/*
 * Runs a junk cluster's life. The constructor scales each debris clip, starts "idle" on it and
 * links the box to this cluster through its user data. hit marks the cluster exploded and starts
 * every piece's "start". update then removes the box, drops each piece whose animation has
 * finished, and lets the cluster die once no pieces remain.
 */
#include "gameObjects/Garbage.h"

#include "Global.h"
#include "com/soundLib/SoundManager.h"
#include "extraSwf/display/Sprite.h"
#include "lang/Error.h"
#include "lang/Text.h"

#include <box2d/box2d.h>

namespace gameObjects
{

Garbage::Garbage(const std::vector<std::shared_ptr<extraSwf::display::Sprite>>& pieces, b2Body* collision_)
{
    for (const auto& debris : pieces)
    {
        // The debris clip is the movie's first child; a movie without one is an error.
        auto piece = debris->getMovieClipAt(0);
        if (!piece)
        {
            throw lang::Error(lang::cat("movie ", debris->name, " has no debris clip"));
        }
        piece->scaleX = PIECE_SCALE;
        piece->scaleY = PIECE_SCALE;
        piece->timeline.playAnimation("idle");
        displays.push_back(piece);
    }
    collision = collision_;
    Global::setUserData(*collision, this);
}

void Garbage::hit()
{
    explode = true;
    // Plays only when effects are not muted and the sound is registered.
    com::soundLib::SoundManager::playFx("SFX_ObstaCULO");
    for (const auto& piece : displays)
    {
        piece->timeline.playAnimation("start", false);
    }
}

void Garbage::update(double dt)
{
    Entity::update(dt);
    if (!explode)
    {
        return;
    }
    // Deferred to update because Box2D does not allow a body to be destroyed inside the physics
    // step; after the first call this does nothing.
    removeBody();
    // Walks backwards, so erasing at k leaves the lower indices valid.
    for (auto k = static_cast<int32_t>(displays.size()) - 1; k >= 0; --k)
    {
        const auto& piece = displays[static_cast<size_t>(k)];
        if (piece->timeline.isComplete())
        {
            piece->timeline.playAnimation("loop");
            // The piece keeps looping on screen; it only leaves this list.
            displays.erase(displays.begin() + k);
        }
    }
    if (displays.empty())
    {
        die();
    }
}

void Garbage::removeBody()
{
    if (collision)
    {
        collision->GetWorld()->DestroyBody(collision);
        collision = nullptr;
    }
}

} // namespace gameObjects
