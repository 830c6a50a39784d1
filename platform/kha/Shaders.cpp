/*
 * Keeps two name-keyed catalogues of compiled shaders, one vertex and one fragment, filled by init
 * from a list of named sources. init empties both, then sorts each source by its name's suffix;
 * lookups throw for names not held, and nameOfFile turns a file name into the catalogue's form.
 */
#include "kha/Shaders.h"

#include "lang/Error.h"

namespace kha
{

std::map<std::string, std::shared_ptr<graphics4::VertexShader>> Shaders::sVertex;
std::map<std::string, std::shared_ptr<graphics4::FragmentShader>> Shaders::sFragment;

namespace
{

bool endsWith(const std::string& text, const std::string& suffix)
{
    // The size check comes first so the subtraction cannot wrap for a suffix longer than the text.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

void Shaders::init()
{
    init(embedded());
}

void Shaders::init(const std::vector<Source>& sources)
{
    // Clearing first makes each init replace the catalogue instead of adding to it.
    reset();
    for (const Source& source : sources)
    {
        const std::string name = source.name;
        if (endsWith(name, "_vert"))
        {
            // A later source of the same name replaces the earlier one.
            sVertex[name] = std::make_shared<graphics4::VertexShader>(source.text, name);
        }
        else if (endsWith(name, "_frag"))
        {
            sFragment[name] = std::make_shared<graphics4::FragmentShader>(source.text, name);
        }
        else
        {
            throw lang::Error("Shader " + name + " is neither a vertex (.vert) nor a fragment (.frag) shader");
        }
    }
}

void Shaders::reset()
{
    sVertex.clear();
    sFragment.clear();
}

std::shared_ptr<graphics4::VertexShader> Shaders::vertex(const std::string& name)
{
    const auto found = sVertex.find(name);
    if (found == sVertex.end())
    {
        throw lang::Error("Shader " + name + " is not in the catalogue");
    }
    return found->second;
}

std::shared_ptr<graphics4::FragmentShader> Shaders::fragment(const std::string& name)
{
    const auto found = sFragment.find(name);
    if (found == sFragment.end())
    {
        throw lang::Error("Shader " + name + " is not in the catalogue");
    }
    return found->second;
}

bool Shaders::has(const std::string& name)
{
    return sVertex.count(name) != 0 || sFragment.count(name) != 0;
}

std::string Shaders::nameOfFile(const std::string& fileName)
{
    // Five is the length of ".glsl", removed only at the end: "painter-image.frag.glsl" becomes
    // "painter-image.frag", then "painter_image_frag".
    std::string name = endsWith(fileName, ".glsl") ? fileName.substr(0, fileName.size() - 5) : fileName;
    for (char& c : name)
    {
        if (c == '.' || c == '-')
        {
            c = '_';
        }
    }
    return name;
}

} // namespace kha
