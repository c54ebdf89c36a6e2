/*
 * Takes a compilation from the source text to the finished files. The source is parsed and turned
 * into the skin's bytes first, which also gives the list of pictures whose art is needed. Each art
 * file is then converted and staged while its size is noted, and the rectangles are checked once
 * the sizes are known. A fault leaves by exception before the commit that ends the run, so new
 * checks belong ahead of it.
 */
#include "tools/skinc/skin_compiler.h"

#include "ce/locale/utf8.h"
#include "tools/skinc/art_image.h"
#include "tools/skinc/bmp_writer.h"
#include "tools/skinc/skin_source.h"
#include "tools/skinc/skin_writer.h"
#include "tools/skinc/staged_output.h"

#include <map>

namespace {

struct ArtSize {
    int width = 0;
    int height = 0;
};
using ArtSizes = std::map<std::u16string, ArtSize>;

// Every picture's rectangle lies within its art.
void check_rects(const SkinSource& source, const SourceElement& element, const ArtSizes& art) {
    for (const PictureProperty& picture : element.pictures) {
        // A file without an entry makes at() throw, so the sizes must be filled in before this
        // runs.
        const ArtSize& size = art.at(picture.file);
        // The ends are exclusive: art 10 pixels wide takes an end of 10 but not 11. The starts
        // need no check here, as the source reader refuses a start beyond its end.
        if (picture.rect[2] > size.width || picture.rect[3] > size.height) {
            throw SkinError(place_message(source.path, picture.place,
                                          "rect ends at " + std::to_string(picture.rect[2]) + " " +
                                              std::to_string(picture.rect[3]) +
                                              ", outside its art of " + std::to_string(size.width) +
                                              " x " + std::to_string(size.height)));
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

    // Each picture's art is converted and staged on its own, so that only one image is held at a
    // time. The BMPs go before the skin, so that a skin in place never names a picture not there.
    StagedOutput output;
    const std::filesystem::path art_folder = source_path.parent_path();
    const std::filesystem::path skin_folder = skin_file.parent_path();
    ArtSizes sizes;
    for (const PictureProperty* picture : skin.pictures) {
        const std::string name = ce::to_utf8(picture->file);
        const std::filesystem::path png = art_folder / (name + ".png");
        std::error_code missing;
        if (!std::filesystem::exists(png, missing)) {
            throw SkinError(place_message(source.path, picture->place,
                                          "its art " + png.string() + " does not exist"));
        }
        // An error from the art knows only the art file; rethrowing it adds the source line and
        // the property that asked for it.
        try {
            const ArtImage image = read_art(png, art_folder / (name + ".mark.png"));
            sizes.emplace(picture->file, ArtSize{image.width, image.height});
            output.write(skin_folder / (name + ".bmp"), bmp_565_bytes(image));
        } catch (const SkinError& error) {
            throw SkinError(place_message(source.path, picture->place, error.what()));
        }
    }
    for (const SourceTemplate& named : source.templates) {
        check_rects(source, named.element, sizes);
    }
    output.write(skin_file, skin.bytes);
    output.commit();
}
