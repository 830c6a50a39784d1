#pragma once

#include <memory>

namespace lang
{

// The object as read-only: the object itself when the pointer given is its one holder, else a copy, so that no other
// holder of a writable pointer can change what the result points at.
template <class T> std::shared_ptr<const T> readOnly(std::shared_ptr<T> object)
{
    if (!object || object.use_count() == 1)
    {
        return object;
    }
    return std::make_shared<const T>(*object);
}

} // namespace lang
