#include "tools/skinc/skin_compiler.h"

#include "ce/locale/utf8.h"
#include "tools/skinc/art_image.h"
#include "tools/skinc/bmp_writer.h"
#include "tools/skinc/skin_source.h"
#include "tools/skinc/skin_writer.h"

#include <fstream>
#include <map>

namespace {

using ArtMap = std::map<std::u16string, ArtImage>;

// Every picture's rectangle lies within its art.
void check_rects(const SkinSource& source, const SourceElement& element, const ArtMap& art) {
    for (const PictureProperty& picture : element.pictures) {
        const ArtImage& image = art.at(picture.file);
        if (picture.rect[2] > image.width || picture.rect[3] > image.height) {
            throw SkinError(place_message(
                source.path, picture.place,
                "rect ends at " + std::to_string(picture.rect[2]) + " " +
                    std::to_string(picture.rect[3]) + ", outside its art of " +
                    std::to_string(image.width) + " x " + std::to_string(image.height)));
        }
    }
    for (const SourceElement& child : element.children) {
        check_rects(source, child, art);
    }
}

} // namespace

void compile_skin(const std::filesystem::path& source_path,
                  const std::filesystem::path& skin_file) {
    const SkinSource source = read_skin_source(source_path.string());
    const CompiledSkin skin = write_skin(source);

    const std::filesystem::path art_folder = source_path.parent_path();
    ArtMap art;
    for (const PictureProperty* picture : skin.pictures) {
        const std::string name = ce::to_utf8(picture->file);
        const std::filesystem::path png = art_folder / (name + ".png");
        if (!std::filesystem::exists(png)) {
            throw SkinError(place_message(source.path, picture->place,
                                          "its art " + png.string() + " does not exist"));
        }
        try {
            art.emplace(picture->file, read_art(png, art_folder / (name + ".mark.png")));
        } catch (const SkinError& error) {
            throw SkinError(place_message(source.path, picture->place, error.what()));
        }
    }
    for (const SourceTemplate& named : source.templates) {
        check_rects(source, named.element, art);
    }

    const std::filesystem::path skin_folder = skin_file.parent_path();
    for (const auto& [file, image] : art) {
        write_bmp_565(skin_folder / (ce::to_utf8(file) + ".bmp"), image);
    }
    std::error_code error;
    std::filesystem::create_directories(skin_folder, error);
    std::ofstream out(skin_file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(skin.bytes.data()),
              static_cast<std::streamsize>(skin.bytes.size()));
    out.close();
    if (!out) {
        throw SkinError(skin_file.string() + ": cannot be written");
    }
}
