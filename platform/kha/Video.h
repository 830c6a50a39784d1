#pragma once

namespace kha
{

// The slot type of the video list. The platform plays no video and the catalogue lists none.
class Video
{
public:
    void unload() {}
};

} // namespace kha
