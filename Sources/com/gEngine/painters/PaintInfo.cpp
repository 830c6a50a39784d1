/*
 * Two batch keys match only when texture, draw mode, blend and both filters are equal.
 */
#include "com/gEngine/painters/PaintInfo.h"

namespace com::gEngine::painters
{

bool PaintInfo::equal(const PaintInfo& other) const
{
    return texture == other.texture && drawMode == other.drawMode && blend == other.blend &&
           textureFilter == other.textureFilter && mipMapFilter == other.mipMapFilter;
}

} // namespace com::gEngine::painters
