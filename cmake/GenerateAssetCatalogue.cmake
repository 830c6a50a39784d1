cmake_minimum_required(VERSION 3.25)

# Writes the asset catalogue's C++ from the asset list: cmake -DASSET_LIST=<assets.list> -DOUTPUT_DIR=<dir> -P
# this file. Each list line is "kind name file" and, for images, "width height"; lines starting with # are
# comments. Output: <dir>/kha/_Assets/Catalogue.h and Catalogue.cpp, rewritten only when they change.
#
# The catalogue declares, in list order, each asset's description and the explicit table of its members:
# the slot (the asset name), <name>Name, <name>Description, <name>Load and <name>Unload.

function(catalogue_fail line_number message)
    message(FATAL_ERROR "${ASSET_LIST}:${line_number}: ${message}")
endfunction()

if(NOT ASSET_LIST OR NOT OUTPUT_DIR)
    message(FATAL_ERROR "GenerateAssetCatalogue: ASSET_LIST and OUTPUT_DIR are required")
endif()
if(NOT EXISTS "${ASSET_LIST}")
    message(FATAL_ERROR "GenerateAssetCatalogue: asset list ${ASSET_LIST} not found")
endif()

set(kinds image sound blob font)
set(list_image images)
set(list_sound sounds)
set(list_blob blobs)
set(list_font fonts)
foreach(kind ${kinds})
    set(descriptions_${kind} "")
    set(members_${kind} "")
    set(names_${kind} "")
    set(member_names_${kind} names get)
endforeach()

file(STRINGS "${ASSET_LIST}" lines)
set(line_number 0)
foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
        continue()
    endif()
    string(REGEX MATCHALL "[^ \t]+" fields "${line}")
    list(LENGTH fields count)
    list(GET fields 0 kind)
    if(NOT kind IN_LIST kinds)
        catalogue_fail(${line_number} "unknown kind \"${kind}\" (image, sound, blob or font)")
    endif()
    if(kind STREQUAL "image")
        set(expected 5)
    else()
        set(expected 3)
    endif()
    if(NOT count EQUAL expected)
        catalogue_fail(${line_number} "a ${kind} line has ${expected} fields, this one has ${count}")
    endif()
    list(GET fields 1 name)
    list(GET fields 2 file)
    if(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
        catalogue_fail(${line_number} "asset name \"${name}\" is not an identifier")
    endif()
    # Images, sounds and fonts are named by their file without the extension; blobs keep the extension,
    # its dot replaced by an underscore.
    if(NOT file MATCHES "^([A-Za-z0-9_]+)\\.([A-Za-z0-9]+)$")
        catalogue_fail(${line_number} "file name \"${file}\" is not a plain name with one extension")
    endif()
    if(kind STREQUAL "blob")
        set(derived "${CMAKE_MATCH_1}_${CMAKE_MATCH_2}")
    else()
        set(derived "${CMAKE_MATCH_1}")
    endif()
    if(NOT name STREQUAL derived)
        catalogue_fail(${line_number} "the ${kind} file ${file} gives the asset name ${derived}, not ${name}")
    endif()
    set(width 0)
    set(height 0)
    if(kind STREQUAL "image")
        list(GET fields 3 width)
        list(GET fields 4 height)
        if(NOT width MATCHES "^[1-9][0-9]?[0-9]?[0-9]?[0-9]?$" OR NOT height MATCHES "^[1-9][0-9]?[0-9]?[0-9]?[0-9]?$")
            catalogue_fail(${line_number} "image ${name}: width and height must be whole numbers from 1 to 99999")
        endif()
    endif()
    foreach(suffix "" Name Description Load Unload)
        if("${name}${suffix}" IN_LIST member_names_${kind})
            catalogue_fail(${line_number} "member ${name}${suffix} of the ${list_${kind}} list is declared twice")
        endif()
    endforeach()
    foreach(pair ":Slot" "Name:Name" "Description:Description" "Load:Load" "Unload:Unload")
        string(REPLACE ":" ";" pair "${pair}")
        list(GET pair 0 suffix)
        list(GET pair 1 member_kind)
        if(suffix STREQUAL "Slot")
            set(suffix "")
        endif()
        list(APPEND member_names_${kind} "${name}${suffix}")
        string(APPEND members_${kind} "    {\"${name}${suffix}\", AssetMemberKind::${member_kind}, \"${name}\"},\n")
    endforeach()
    string(APPEND descriptions_${kind} "    {\"${name}\", \"${file}\", ${width}, ${height}},\n")
endforeach()

set(header "// Generated from the asset list by cmake/GenerateAssetCatalogue.cmake; do not edit.
#pragma once

#include \"kha/AssetList.h\"
#include \"kha/Kravur.h\"
#include \"kha/Sound.h\"
#include \"kha/Video.h\"
#include \"kha/internal/BytesBlob.h\"

namespace kha
{
class Image;
}

namespace kha::_Assets
{

// The five lists of the catalogue; their instances are kha::Assets::images, sounds, blobs, fonts, videos.
using ImageList = AssetList<Image>;
using SoundList = AssetList<Sound>;
using BlobList = AssetList<internal::BytesBlob>;
using FontList = AssetList<Kravur>;
using VideoList = AssetList<Video>;

// Declares every asset of the game in its list of kha::Assets, in list order, with the members reached by
// name. Declaring again replaces the descriptions; slots keep what they hold.
void declareCatalogue();

} // namespace kha::_Assets
")

set(source "// Generated from the asset list by cmake/GenerateAssetCatalogue.cmake; do not edit.
#include \"kha/_Assets/Catalogue.h\"

#include \"kha/Assets.h\"
#include \"kha/Image.h\"

#include <cstdint>
#include <vector>

namespace kha::_Assets
{

namespace
{

struct Declared
{
    const char* name;
    const char* file;
    int32_t width;
    int32_t height;
};

struct Member
{
    const char* memberName;
    AssetMemberKind kind;
    const char* assetName;
};
")
foreach(kind ${kinds})
    string(APPEND source "
const std::vector<Declared> ${list_${kind}}Declared = {
${descriptions_${kind}}};

const std::vector<Member> ${list_${kind}}Members = {
${members_${kind}}};
")
endforeach()
string(APPEND source "
template <class T>
void declare(AssetList<T>& list, const char* type, const std::vector<Declared>& declared,
             const std::vector<Member>& members)
{
    for (const Declared& asset : declared)
    {
        list.add(AssetDescription{asset.name, {asset.file}, type, asset.width, asset.height});
    }
    for (const Member& member : members)
    {
        list.declareMember(member.memberName, member.kind, member.assetName);
    }
}

} // namespace

void declareCatalogue()
{
    declare(Assets::images, \"image\", imagesDeclared, imagesMembers);
    declare(Assets::sounds, \"sound\", soundsDeclared, soundsMembers);
    declare(Assets::blobs, \"blob\", blobsDeclared, blobsMembers);
    declare(Assets::fonts, \"font\", fontsDeclared, fontsMembers);
}

} // namespace kha::_Assets
")

file(CONFIGURE OUTPUT "${OUTPUT_DIR}/kha/_Assets/Catalogue.h" CONTENT "${header}" @ONLY)
file(CONFIGURE OUTPUT "${OUTPUT_DIR}/kha/_Assets/Catalogue.cpp" CONTENT "${source}" @ONLY)
