// The skin compiler as a program: sources and art compiled, dumped back and compared, the BMPs'
// pixels, the format's limits and the errors that name where they are.
#include "ce/gdi/png_file.h"
#include "tests/support/host_file.h"
#include "tests/support/skin_file_builder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct SkincRun {
    int code = -1;
    std::string out;
    std::string err;
};

std::vector<unsigned char> read_bytes(const fs::path& file) {
    const std::string text = test::file_contents(file);
    return std::vector<unsigned char>(text.begin(), text.end());
}

void write_file(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// RGBA pixels as 0xAARRGGBB, rows top-down.
void write_png(const fs::path& file, int width, int height,
               const std::vector<std::uint32_t>& argb) {
    std::vector<unsigned char> rgba;
    for (std::uint32_t p : argb) {
        rgba.insert(rgba.end(),
                    {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                     static_cast<unsigned char>(p), static_cast<unsigned char>(p >> 24)});
    }
    ASSERT_TRUE(ce::write_png_file(file, width, height, 4, rgba.data()));
}

class SkincTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "skinc-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs build/bin/skinc with the words, its output and errors caught in files.
    SkincRun skinc(const std::vector<std::string>& words) {
        const std::string program = (fs::path(HP_BIN_DIR) / "skinc").string();
        std::vector<std::string> args{program};
        args.insert(args.end(), words.begin(), words.end());
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        const fs::path out = dir_ / "run.out";
        const fs::path err = dir_ / "run.err";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = -1;
        const int spawned =
            posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        SkincRun run;
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << program;
            return run;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = test::file_contents(out);
        run.err = test::file_contents(err);
        return run;
    }

    // Compiles the source text into skin/out.skin; the run.
    SkincRun compile(const std::string& source, const std::string& name = "skin.xml") {
        write_file(dir_ / name, source);
        return skinc({(dir_ / name).string(), (dir_ / "skin" / "out.skin").string()});
    }

    fs::path dir_;
};

// Every kind of property, escapes, non-ASCII text, negative numbers, nested and empty elements,
// a shared string, and names that differ only in case (capitals sort first).
const std::string canonical = R"(<?xml version="1.0" encoding="UTF-8"?>
<skin>
  <template name="Empty"/>
  <template name="FormMain">
    <int name="cache" value="1"/>
    <int name="offset" value="-2147483648"/>
    <font name="font" value="11 1 0 1 DejaVu Sans"/>
    <point name="Design" value="1 2"/>
    <point name="design_size" value="240 -320"/>
    <string name="id" value="main"/>
    <string name="text" value="Größe &amp; &lt;Tags&gt; &quot;quoted&quot;&#xA;&#x9;line ✓"/>
    <string name="type" value="node"/>
    <picture name="bg" file="art" rect="0 0 4 3"/>
    <picture name="button" file="sub/more" rect="1 0 2 1" stretch="1 0 1 1" flag="1"/>
    <picture name="edge" file="art" rect="0 0 4 3" stretch="1 1 3 2" flag="255"/>
    <color name="outside_color" value="#0a14ff"/>
    <element>
      <string name="type" value="node"/>
      <element>
        <element/>
      </element>
    </element>
    <element/>
  </template>
  <template name="formmain">
    <string name="id" value=""/>
  </template>
</skin>
)";

TEST_F(SkincTest, SourceSkinSourceIsExact) {
    fs::create_directories(dir_ / "sub");
    write_png(dir_ / "art.png", 4, 3, std::vector<std::uint32_t>(12, 0xFF204080));
    write_png(dir_ / "sub" / "more.png", 2, 1, {0xFFFFFFFF, 0x00000000});
    const SkincRun built = compile(canonical);
    ASSERT_EQ(built.code, 0) << built.err;
    EXPECT_TRUE(fs::exists(dir_ / "skin" / "art.bmp"));
    EXPECT_TRUE(fs::exists(dir_ / "skin" / "sub" / "more.bmp"));

    const SkincRun dumped = skinc({"--dump", (dir_ / "skin" / "out.skin").string()});
    ASSERT_EQ(dumped.code, 0) << dumped.err;
    EXPECT_EQ(dumped.out, canonical);
}

// A source in another order, with comments and other spacing, dumps as the canonical form, and
// that form compiles into the very same file.
TEST_F(SkincTest, AnyOrderDumpsCanonicallyAndRecompilesToTheSameFile) {
    write_png(dir_ / "art.png", 4, 3, std::vector<std::uint32_t>(12, 0xFF000000));
    const std::string shuffled = R"(<skin>
      <!-- templates and properties out of order -->
      <template name="Zed"><color name="c" value="#ABCDEF"/><int name="b" value="+2"/>
        <element><string name="z" value="two"/><string name="a" value="one"/></element>
        <int name="a" value="1"/></template>
      <template name="Alpha">
        <picture flag="0" rect="0  0 4 3" name="p" file="art"/>
        <point name="q" value=" 5   6 "/>
      </template>
    </skin>)";
    const SkincRun first = compile(shuffled);
    ASSERT_EQ(first.code, 0) << first.err;
    const auto first_bytes = read_bytes(dir_ / "skin" / "out.skin");
    const SkincRun dumped = skinc({"--dump", (dir_ / "skin" / "out.skin").string()});
    ASSERT_EQ(dumped.code, 0) << dumped.err;
    EXPECT_EQ(dumped.out, R"(<?xml version="1.0" encoding="UTF-8"?>
<skin>
  <template name="Alpha">
    <point name="q" value="5 6"/>
    <picture name="p" file="art" rect="0 0 4 3"/>
  </template>
  <template name="Zed">
    <int name="a" value="1"/>
    <int name="b" value="2"/>
    <color name="c" value="#abcdef"/>
    <element>
      <string name="a" value="one"/>
      <string name="z" value="two"/>
    </element>
  </template>
</skin>
)");
    ASSERT_EQ(compile(dumped.out, "again.xml").code, 0);
    EXPECT_EQ(read_bytes(dir_ / "skin" / "out.skin"), first_bytes);
}

// The compiler and the tests' own writer of the format lay out the same content byte for byte;
// the dump reads the writer's file (which has no BMPs beside it) back into the same source.
TEST_F(SkincTest, MatchesTheTestWriterByteForByte) {
    write_png(dir_ / "pic.png", 4, 3, std::vector<std::uint32_t>(12, 0xFF000000));
    write_png(dir_ / "pic2.png", 1, 1, {0xFF000000});
    const std::string source = R"(<?xml version="1.0" encoding="UTF-8"?>
<skin>
  <template name="A">
    <int name="x" value="-7"/>
    <font name="f" value="12 1 0 0 Tahoma"/>
    <point name="p" value="3 -2"/>
    <string name="id" value="one"/>
    <string name="type" value="two"/>
    <picture name="img" file="pic" rect="0 0 4 3" stretch="1 1 3 2" flag="1"/>
    <color name="c" value="#0a141e"/>
    <element>
      <string name="type" value="one"/>
      <picture name="img" file="pic2" rect="0 0 1 1"/>
    </element>
  </template>
  <template name="B"/>
</skin>
)";
    const SkincRun built = compile(source);
    ASSERT_EQ(built.code, 0) << built.err;

    test::SkinElementSource a;
    a.integer(u"x", -7).font(u"f", 0).point(u"p", 3, -2).string(u"id", 0).string(u"type", 1);
    a.picture(u"img", {0, 0, 1, 1, 3, 2, 4, 3, 0, 1}).color(u"c", 10, 20, 30);
    a.child(test::SkinElementSource()
                .string(u"type", 0)
                .picture(u"img", {0, 0, 0, 0, 1, 1, 1, 1, 1, 0}));
    test::SkinFileBuilder builder;
    builder.element(u"A", a).element(u"B", test::SkinElementSource());
    builder.picture(u"pic").picture(u"pic2").font(u"12 1 0 0 Tahoma").string(u"one").string(u"two");
    EXPECT_EQ(read_bytes(dir_ / "skin" / "out.skin"), builder.build());

    builder.write(dir_ / "bare" / "built.skin");
    const SkincRun dumped = skinc({"--dump", (dir_ / "bare" / "built.skin").string()});
    ASSERT_EQ(dumped.code, 0) << dumped.err;
    EXPECT_EQ(dumped.out, source);
}

std::uint32_t u32_at(const std::vector<unsigned char>& b, std::size_t at) {
    return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 |
           static_cast<std::uint32_t>(b.at(at + 3)) << 24;
}

// Transparent art becomes the key colour, colours keep their top bits with the mark cleared, the
// mark image marks what it covers (never the key), opaque magenta stays the key while a colour
// next to it that loses its mark stays opaque; a width of 3 gives rows of 8 bytes, bottom-up.
TEST_F(SkincTest, ArtBecomesKeyedAndMarkedRgb565) {
    write_png(dir_ / "art.png", 3, 3,
              {0x00FFFFFF, 0xFFFFFFFF, 0xFF08FC08, //
               0x7F000000, 0xFFFF00FF, 0x80102030, //
               0xFFF804F8, 0xFFFF07FF, 0xFFFF03FF});
    write_png(dir_ / "art.mark.png", 3, 3,
              {0xFFFFFFFF, 0x00000000, 0x00000000, //
               0x00000000, 0xFFFFFFFF, 0xFFFFFFFF, //
               0x00000000, 0xFFFFFFFF, 0x00000000});
    const SkincRun built = compile(R"(<skin><template name="T">
      <picture name="p" file="art" rect="0 0 3 3"/></template></skin>)");
    ASSERT_EQ(built.code, 0) << built.err;
    const auto bmp = read_bytes(dir_ / "skin" / "art.bmp");
    ASSERT_EQ(bmp.size(), 66u + 3 * 8);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(u32_at(bmp, 2), bmp.size());
    EXPECT_EQ(u32_at(bmp, 10), 66u);       // pixel data behind the three masks
    EXPECT_EQ(u32_at(bmp, 18), 3u);        // width
    EXPECT_EQ(u32_at(bmp, 22), 3u);        // height: bottom-up
    EXPECT_EQ(bmp[28] | bmp[29] << 8, 16); // bits per pixel
    EXPECT_EQ(u32_at(bmp, 30), 3u);        // bit fields
    EXPECT_EQ(u32_at(bmp, 54), 0xF800u);
    EXPECT_EQ(u32_at(bmp, 58), 0x07E0u);
    EXPECT_EQ(u32_at(bmp, 62), 0x001Fu);
    const auto pixel = [&](int x, int y) {
        const std::size_t at = 66 + (2 - y) * 8 + 2 * x;
        return static_cast<std::uint16_t>(bmp[at] | bmp[at + 1] << 8);
    };
    const std::vector<std::uint16_t> expected = {
        0xF81F, 0xFFDF, 0x0FC1, // key despite its mark; white and green by their top bits, unmarked
        0xF81F, 0xF81F, 0x1126, // alpha 127 is transparent; marked magenta stays the key; marked
        0xF85F, 0xF83F, 0xF81F, // near magenta: a green step up unmarked, itself marked; magenta
    };
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(pixel(x, y), expected[y * 3 + x]) << x << "," << y;
        }
    }
    EXPECT_EQ(bmp[66 + 6], 0); // row padding
    EXPECT_EQ(bmp[66 + 7], 0);
}

std::string repeat(int count, const std::function<std::string(int)>& part) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += part(i);
    }
    return text;
}

std::string skin_with(const std::string& body) {
    return "<skin>\n<template name=\"T\">\n" + body + "</template>\n</skin>\n";
}

// Each fault ends the compilation with exit code 1, writes no skin, and names its place in one
// short message: the source line and the element (and property) where it stands.
TEST_F(SkincTest, FaultsAndLimitsNameTheirElement) {
    write_png(dir_ / "art.png", 4, 3, std::vector<std::uint32_t>(12, 0xFF000000));
    write_png(dir_ / "bad.mark.png", 2, 2, std::vector<std::uint32_t>(4, 0xFF000000));
    write_png(dir_ / "bad.png", 4, 3, std::vector<std::uint32_t>(12, 0xFF000000));
    struct Case {
        const char* what;
        std::string source;
        std::vector<std::string> expected; // fragments of the message
    };
    const std::vector<Case> cases = {
        {"257 picture files",
         skin_with(repeat(257,
                          [](int i) {
                              char name[16];
                              std::snprintf(name, sizeof name, "%03d", i);
                              return "<picture name=\"p" + std::string(name) + "\" file=\"f" +
                                     name + "\" rect=\"0 0 1 1\"/>\n";
                          })),
         {"skin.xml:259: template \"T\", picture \"p256\"", "256 picture files"}},
        {"65537 strings",
         skin_with(repeat(300,
                          [](int e) {
                              return "<element>" +
                                     repeat(219,
                                            [e](int i) {
                                                char name[16];
                                                std::snprintf(name, sizeof name, "s%03d", i);
                                                return "<string name=\"" + std::string(name) +
                                                       "\" value=\"" + std::to_string(e * 219 + i) +
                                                       "\"/>";
                                            }) +
                                     "</element>\n";
                          })),
         {"template \"T\" > element 300, string \"s055\"", "65536 different strings"}},
        {"names beyond 64 KiB",
         skin_with(repeat(2200,
                          [](int i) {
                              char name[32];
                              std::snprintf(name, sizeof name, "property_%06d", i);
                              return "<int name=\"" + std::string(name) + "\" value=\"0\"/>\n";
                          })),
         {"template \"T\", int \"property_0020", "beyond the first 64 KiB"}},
        {"a record over 65535 bytes",
         skin_with(repeat(16380, [](int) { return "<element/>"; })),
         {"skin.xml:2: template \"T\"", "65536 bytes"}},
        {"65 levels",
         skin_with(repeat(64, [](int) { return "<element>\n"; }) +
                   repeat(64, [](int) { return "</element>\n"; })),
         {"skin.xml:66: template \"T\" > element 1 > element 1", "deeper than 64"}},
        {"30000 levels, refused as they are read",
         skin_with(repeat(30000, [](int) { return "<element>\n"; }) +
                   repeat(30000, [](int) { return "</element>\n"; })),
         {"skin.xml:66: template \"T\" > element 1 > element 1", "deeper than 64"}},
        {"a name twice",
         skin_with("<int name=\"a\" value=\"1\"/>\n<int name=\"a\" value=\"2\"/>\n"),
         {"skin.xml:4: template \"T\", int \"a\"", "a second int"}},
        {"a template twice",
         "<skin>\n<template name=\"T\"/>\n<template name=\"T\"/>\n</skin>\n",
         {"skin.xml:3: template \"T\"", "a second template"}},
        {"an unknown attribute",
         skin_with("<element>\n<int name=\"a\" valu=\"1\"/>\n</element>\n"),
         {"skin.xml:4: template \"T\" > element 1", "no attribute \"valu\""}},
        {"a point out of range",
         skin_with("<point name=\"p\" value=\"1 40000\"/>\n"),
         {"skin.xml:3: template \"T\", point \"p\"", "40000 is outside -32768..32767"}},
        {"a colour that is not one",
         skin_with("<color name=\"c\" value=\"red\"/>\n"),
         {"template \"T\", color \"c\"", "not a colour"}},
        {"a font without its numbers",
         skin_with("<font name=\"f\" value=\"12 Tahoma\"/>\n"),
         {"template \"T\", font \"f\"", "not a font"}},
        {"a stretch zone outside its picture",
         skin_with("<picture name=\"p\" file=\"art\" rect=\"1 0 4 3\" stretch=\"0 0 2 2\"/>\n"),
         {"template \"T\", picture \"p\"", "stretch zone"}},
        {"a picture outside its art",
         skin_with("<picture name=\"p\" file=\"art\" rect=\"0 0 4 4\"/>\n"),
         {"skin.xml:3: template \"T\", picture \"p\"", "outside its art of 4 x 3"}},
        {"missing art",
         skin_with("<picture name=\"p\" file=\"none\" rect=\"0 0 1 1\"/>\n"),
         {"template \"T\", picture \"p\"", "none.png does not exist"}},
        {"a mark image of another size",
         skin_with("<picture name=\"p\" file=\"bad\" rect=\"0 0 1 1\"/>\n"),
         {"template \"T\", picture \"p\"", "mark image is 2 x 2"}},
        {"a file outside the folder",
         skin_with("<picture name=\"p\" file=\"../art\" rect=\"0 0 1 1\"/>\n"),
         {"template \"T\", picture \"p\"", "within the skin's folder"}},
        {"text where none belongs",
         skin_with("<element>words</element>\n"),
         {"template \"T\" > element 1", "text is not allowed"}},
        {"broken XML", "<skin>\n<template name=\"T\">\n</skin>\n", {"skin.xml:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_ / "skin");
        const SkincRun run = compile(c.source);
        EXPECT_EQ(run.code, 1);
        for (const std::string& fragment : c.expected) {
            EXPECT_NE(run.err.find(fragment), std::string::npos) << run.err;
        }
        EXPECT_LT(run.err.size(), 2048u);
        EXPECT_FALSE(fs::exists(dir_ / "skin" / "out.skin"));
    }
}

// A file that the reader does not load gives a clean error, exit code 1 and no source.
TEST_F(SkincTest, DumpRefusesWhatDoesNotLoad) {
    std::vector<unsigned char> short_file = {0x21, 0x04, 0x3A, 0x04, 0x38, 0x04, 0x3D, 0x04};
    short_file.resize(91, 0);
    test::write_bytes(dir_ / "short.skin", short_file);
    auto broken = test::SkinFileBuilder()
                      .element(u"A", test::SkinElementSource().string(u"type", 3))
                      .build(); // a string index past the pool
    test::write_bytes(dir_ / "broken.skin", broken);
    for (const char* name : {"short.skin", "broken.skin", "missing.skin"}) {
        SCOPED_TRACE(name);
        const SkincRun run = skinc({"--dump", (dir_ / name).string()});
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(name), std::string::npos) << run.err;
    }
    // Padded to the header's 92 bytes with an empty tree, the same file is a skin.
    short_file.resize(92, 0);
    test::put_u32(short_file, 72, 0xFFFFFFFF);
    test::put_u32(short_file, 84, 92);
    test::write_bytes(dir_ / "empty.skin", short_file);
    const SkincRun run = skinc({"--dump", (dir_ / "empty.skin").string()});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skin/>\n");
}

// Sources that are not a skin's text file end in a message, not in a crash or a run without end.
TEST_F(SkincTest, OddSourcesAreRefused) {
    fs::create_directories(dir_ / "folder.xml");
    write_file(dir_ / "huge.xml", "<skin>" + std::string(4 * 1024 * 1024, ' ') + "</skin>");
    struct Case {
        std::string source;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {(dir_ / "folder.xml").string(), "folder.xml: not a regular file"},
        {"/dev/zero", "/dev/zero: not a regular file"},
        {(dir_ / "huge.xml").string(), "huge.xml: larger than the 4194304 bytes"},
        {(dir_ / "missing.xml").string(), "missing.xml: cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const SkincRun run = skinc({c.source, (dir_ / "skin" / "out.skin").string()});
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(dir_ / "skin"));
    }
}

std::uint32_t crc32(const unsigned char* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
        }
    }
    return ~crc;
}

// A grey PNG that is only its signature, header and end: it declares a size and holds no pixels,
// so only a reader that decodes it would find out more.
void write_png_header(const fs::path& file, std::uint32_t width, std::uint32_t height) {
    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto big_endian = [&](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<unsigned char>(value >> shift));
        }
    };
    const auto chunk = [&](const char* type, const std::vector<unsigned char>& data) {
        big_endian(static_cast<std::uint32_t>(data.size()));
        const std::size_t start = bytes.size();
        bytes.insert(bytes.end(), type, type + 4);
        bytes.insert(bytes.end(), data.begin(), data.end());
        big_endian(crc32(bytes.data() + start, bytes.size() - start));
    };
    std::vector<unsigned char> header;
    for (std::uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            header.push_back(static_cast<unsigned char>(value >> shift));
        }
    }
    header.insert(header.end(), {8, 0, 0, 0, 0}); // 8-bit grey, not interlaced
    chunk("IHDR", header);
    chunk("IEND", {});
    test::write_bytes(file, bytes);
}

// Art that the program's BMP reader would not load is refused by its size, read from the PNG's
// header before anything is decoded, naming the file; nothing is written.
TEST_F(SkincTest, ArtBeyondTheReadersLimitsIsRefused) {
    write_png(dir_ / "wide.png", 8193, 1, std::vector<std::uint32_t>(8193, 0xFF000000));
    write_png(dir_ / "tall.png", 1, 8193, std::vector<std::uint32_t>(8193, 0xFF000000));
    write_png(dir_ / "edge.png", 8192, 1, std::vector<std::uint32_t>(8192, 0xFF000000));
    write_png_header(dir_ / "vast.png", 20000, 20000);
    write_png_header(dir_ / "many.png", 4097, 4096); // sides within 8192, pixels over 16M
    fs::create_directories(dir_ / "folder.png");
    struct Case {
        const char* file;
        std::string expected; // empty: compiles
    };
    const std::vector<Case> cases = {
        {"wide", "wide.png: its 8193 x 1 pixels are more than a picture can hold"},
        {"tall", "tall.png: its 1 x 8193 pixels"},
        {"vast", "vast.png: its 20000 x 20000 pixels"},
        {"many", "many.png: its 4097 x 4096 pixels"},
        {"folder", "folder.png: not a file"},
        {"edge", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs::remove_all(dir_ / "skin");
        const SkincRun run = compile(skin_with("<picture name=\"p\" file=\"" + std::string(c.file) +
                                               "\" rect=\"0 0 1 1\"/>\n"));
        if (c.expected.empty()) {
            EXPECT_EQ(run.code, 0) << run.err;
            EXPECT_TRUE(fs::exists(dir_ / "skin" / (std::string(c.file) + ".bmp")));
            continue;
        }
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find("template \"T\", picture \"p\""), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(dir_ / "skin"));
    }
}

// A skin that cannot be written leaves nothing behind: not its BMPs, not the folders made for
// them, not a temporary file.
TEST_F(SkincTest, NothingIsWrittenWhenTheSkinCannotBe) {
    fs::create_directories(dir_ / "sub");
    write_png(dir_ / "art.png", 1, 1, {0xFF000000});
    write_png(dir_ / "sub" / "more.png", 1, 1, {0xFF000000});
    fs::create_directories(dir_ / "skin" / "out.skin"); // a folder where the skin should go
    const SkincRun run =
        compile(skin_with("<picture name=\"p\" file=\"art\" rect=\"0 0 1 1\"/>\n"
                          "<picture name=\"q\" file=\"sub/more\" rect=\"0 0 1 1\"/>\n"));
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("out.skin: cannot be written"), std::string::npos) << run.err;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir_ / "skin")) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"out.skin"});
}

// Property names take the first 64 KiB whatever the templates are called, and they fit whenever
// all but the longest begin below it. Here "value", 1022 names of 31 units and a spacer of 10 end
// at byte 65534, where the longest begins; one unit more, and it would begin past 64 KiB.
TEST_F(SkincTest, PropertyNamesUseTheWholeFirst64KiB) {
    const auto template_names = [](int count) {
        return repeat(count, [](int i) {
            return "<template name=\"" + std::string(60, 'a') + std::to_string(1000 + i) +
                   "\"><int name=\"value\" value=\"" + std::to_string(i) + "\"/></template>\n";
        });
    };
    {
        const SkincRun run = compile("<skin>\n" + template_names(800) + "</skin>\n");
        ASSERT_EQ(run.code, 0) << run.err;
        const SkincRun dumped = skinc({"--dump", (dir_ / "skin" / "out.skin").string()});
        ASSERT_EQ(dumped.code, 0) << dumped.err;
        EXPECT_NE(dumped.out.find("<int name=\"value\" value=\"799\"/>"), std::string::npos);
    }
    const auto names = [&](int spacer) {
        std::string body = repeat(1022, [](int i) {
            char name[40];
            std::snprintf(name, sizeof name, "n%030d", i);
            return "<int name=\"" + std::string(name) + "\" value=\"1\"/>\n";
        });
        body += "<int name=\"" + std::string(static_cast<std::size_t>(spacer), 's') +
                "\" value=\"2\"/>\n";
        body += "<int name=\"" + std::string(2000, 'z') + "\" value=\"3\"/>\n";
        return "<skin>\n" + template_names(100) + "<template name=\"T\">\n" + body +
               "</template>\n</skin>\n";
    };
    const SkincRun fits = compile(names(10));
    ASSERT_EQ(fits.code, 0) << fits.err;
    const SkincRun dumped = skinc({"--dump", (dir_ / "skin" / "out.skin").string()});
    ASSERT_EQ(dumped.code, 0) << dumped.err;
    EXPECT_NE(dumped.out.find(std::string(2000, 'z') + "\" value=\"3\""), std::string::npos);

    const SkincRun over = compile(names(11));
    EXPECT_EQ(over.code, 1);
    EXPECT_NE(over.err.find("lies at byte 65536, beyond the first 64 KiB"), std::string::npos)
        << over.err;
}

// A picture whose corners a file holds out of order (the stretch zone starting before the rect,
// the rect ending before it starts) dumps as the program draws it, and the dump compiles.
TEST_F(SkincTest, OutOfOrderCornersDumpAsDrawnAndCompile) {
    test::SkinElementSource element;
    // source start 10 6, stretch start 2 0, stretch end 14 9, source end 20 2
    element.picture(u"p", {10, 6, 2, 0, 14, 9, 20, 2, 0, 0});
    test::SkinFileBuilder builder;
    builder.element(u"T", element).picture(u"art");
    builder.write(dir_ / "bare" / "odd.skin");
    const SkincRun dumped = skinc({"--dump", (dir_ / "bare" / "odd.skin").string()});
    ASSERT_EQ(dumped.code, 0) << dumped.err;
    EXPECT_NE(dumped.out.find("<picture name=\"p\" file=\"art\" rect=\"10 6 20 6\" "
                              "stretch=\"10 6 14 6\"/>"),
              std::string::npos)
        << dumped.out;
    write_png(dir_ / "art.png", 20, 8, std::vector<std::uint32_t>(160, 0xFF000000));
    const SkincRun again = compile(dumped.out);
    EXPECT_EQ(again.code, 0) << again.err;
}

// 40 levels whose two children are one record stand for 2^39 elements in about a kilobyte: the
// reader refuses records shared between parents, and so the dump refuses them, however little
// they are shared.
TEST_F(SkincTest, DumpRefusesSharedRecords) {
    const auto shared_levels = [](int levels) {
        std::vector<unsigned char> bytes = {0x21, 0x04, 0x3A, 0x04, 0x38, 0x04, 0x3D, 0x04};
        bytes.resize(92, 0);
        bytes.insert(bytes.end(), {'T', 0, 0, 0}); // the template's name at 92
        const std::size_t node = bytes.size();
        bytes.resize(node + 12, 0);
        test::put_u32(bytes, node, 0xFFFFFFFF);
        test::put_u32(bytes, node + 4, 0xFFFFFFFF);
        test::put_u32(bytes, node + 8, 92);
        for (int level = 1; level <= levels; ++level) {
            const std::size_t record = bytes.size();
            const int children = level < levels ? 2 : 0;
            const auto end = static_cast<std::uint16_t>(16 + 4 * children);
            bytes.resize(record + end, 0);
            for (int bound = 0; bound < 7; ++bound) {
                test::put_u16(bytes, record + 2 * bound, end);
            }
            test::put_u16(bytes, record + 14, static_cast<std::uint16_t>(children));
            for (int child = 0; child < children; ++child) {
                test::put_u32(bytes, record + 16 + 4 * child,
                              static_cast<std::uint32_t>(record + end));
            }
        }
        test::put_u32(bytes, 72, static_cast<std::uint32_t>(node));
        test::put_u32(bytes, 84, static_cast<std::uint32_t>(bytes.size())); // an empty pool
        return bytes;
    };
    const std::vector<unsigned char> hostile = shared_levels(40);
    ASSERT_LT(hostile.size(), 1500u);
    test::write_bytes(dir_ / "hostile.skin", hostile);
    test::write_bytes(dir_ / "mild.skin", shared_levels(2));
    for (const char* name : {"hostile.skin", "mild.skin"}) {
        const SkincRun refused = skinc({"--dump", (dir_ / name).string()});
        EXPECT_EQ(refused.code, 1) << name;
        EXPECT_EQ(refused.out, "") << name;
        EXPECT_NE(refused.err.find(std::string(name) + ": not a skin file that loads"),
                  std::string::npos)
            << refused.err;
    }
}

} // namespace
