/*
 * Reads and writes a drawable's fields by name: rotation and visible are matched by hand, and the
 * float fields are matched through a table of member pointers.
 */
#include "com/gEngine/display/IDraw.h"

namespace com::gEngine::display
{

namespace
{

struct FloatField
{
    const char* name;
    float IDraw::*member;
};

// The table holds only float members; rotation is a double and visible a bool, so both are tested
// before the table is searched.
constexpr FloatField kFloatFields[] = {
    {"x", &IDraw::x},           {"y", &IDraw::y},          {"offsetX", &IDraw::offsetX}, {"offsetY", &IDraw::offsetY},
    {"scaleX", &IDraw::scaleX}, {"scaleY", &IDraw::scaleY}};

float IDraw::*floatField(const std::string& name)
{
    for (const FloatField& field : kFloatFields)
    {
        if (name == field.name)
        {
            return field.member;
        }
    }
    // A null member pointer means no such field, and the callers test it as false.
    return nullptr;
}

} // namespace

std::optional<double> IDraw::getProperty(const std::string& name) const
{
    if (name == "rotation")
    {
        return rotation;
    }
    if (name == "visible")
    {
        return visible ? 1.0 : 0.0;
    }
    if (float IDraw::*member = floatField(name))
    {
        return static_cast<double>(this->*member);
    }
    return std::nullopt;
}

bool IDraw::setProperty(const std::string& name, double value)
{
    if (name == "rotation")
    {
        // Written through set_rotation so an override can keep values derived from rotation in
        // step, as Layer does with cosAng and sinAng.
        set_rotation(value);
    }
    else if (name == "visible")
    {
        visible = value != 0.0;
    }
    else if (float IDraw::*member = floatField(name))
    {
        this->*member = static_cast<float>(value);
    }
    else
    {
        return false;
    }
    return true;
}

} // namespace com::gEngine::display
