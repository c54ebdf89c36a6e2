// The codecs beside well-known implementations measured in the same run: MD5 and Base64 beside
// OpenSSL's, UTF-8 conversion beside iconv. Only ratios are printed: the baseline's time divided
// by ours, so above 1.0x is faster than the baseline.
#include "interleaved_runs.h"
#include "platform/base64.h"
#include "platform/md5.h"
#include "platform/utf8_codec.h"
#include "ratio_reporter.h"
#include "ratio_table.h"

#include <benchmark/benchmark.h>
#include <iconv.h>
#include <openssl/evp.h>
#include <openssl/md5.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int data_size = 1 << 20;

// Inputs shared by all the runs. They are prepared once in the constructor, so that no run pays
// for making them; the iconv descriptors are opened here for the same reason.
struct Data {
    std::string bytes;
    std::string base64;          // of bytes, in our alphabet
    std::string base64_standard; // the same in OpenSSL's
    std::u16string text;         // mixed Latin, Cyrillic and a few pairs, as UTF-16
    std::string utf8;            // the same as UTF-8
    std::vector<unsigned char> out = std::vector<unsigned char>(2 * data_size + 64);
    std::u16string wide_out = std::u16string(data_size, u'\0');
    iconv_t utf8_to_utf16 = iconv_open("UTF-16LE", "UTF-8");
    iconv_t utf16_to_utf8 = iconv_open("UTF-8", "UTF-16LE");

    Data() {
        for (int k = 0; k < data_size; ++k) {
            // A fixed pattern, the same in every run of the program: k = 7 gives 917 + 1 = 918,
            // whose low byte is 150.
            bytes += static_cast<char>((k * 131 + k / 7) & 0xFF);
        }
        base64 = base64_encode(bytes.data(), data_size);
        base64_standard = base64;
        for (char& c : base64_standard) {
            c = c == '-' ? '+' : c == '_' ? '/' : c;
        }
        const std::u16string words[] = {u"Hearthpane ",
                                        u"\u0442\u0435\u043B\u0435\u0444\u043E\u043D ",
                                        u"caf\u00E9 ", u"\U0001F600 ", u"home screen "};
        // Whole words are added, so a surrogate pair is never split. One round of the five words
        // is 39 units; 13,443 rounds give 524,277, and one more "Hearthpane " reaches exactly
        // 524,288, where the loop stops.
        for (int k = 0; text.size() < data_size / 2; ++k) {
            text += words[k % 5];
        }
        const ByteBuffer encoded = to_utf8(text);
        utf8.assign(reinterpret_cast<const char*>(encoded.data()), encoded.length());
    }
};

// Made on the first call and kept until the program ends, so references to it can be held by the
// benchmarks.
Data& data() {
    static Data made;
    return made;
}

RatioTable& comparisons() {
    static RatioTable table;
    return table;
}

// Converts one whole buffer. The sizes are in bytes, and they are taken by value because iconv
// counts them down as it goes.
void iconv_convert(iconv_t converter, const char* in, std::size_t size, void* out,
                   std::size_t room) {
    char* from = const_cast<char*>(in);
    char* to = static_cast<char*>(out);
    // Puts the descriptor back in its initial state, since the same one serves every run.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    iconv(converter, &from, &size, &to, &room);
}

// The lambdas refer to the static Data rather than to a local, so they do not depend on this
// function's frame.
void register_all() {
    Data& d = data();
    InterleavedRuns runs;
    runs.add("Md5 1 MiB", [&d] {
        Md5 md5;
        md5.update(d.bytes.data(), data_size);
        md5.finish();
        benchmark::DoNotOptimize(md5.digest()[0]);
    });
    runs.add("OpenSSL MD5 1 MiB", [&d] {
        unsigned char digest[16];
        unsigned int length = 0;
        EVP_Digest(d.bytes.data(), data_size, digest, &length, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest[0]);
    });
    runs.add("base64_encode 1 MiB",
             [&d] { benchmark::DoNotOptimize(base64_encode(d.bytes.data(), data_size).data()); });
    runs.add("OpenSSL EncodeBlock 1 MiB", [&d] {
        // Ours returns a new string; the baseline gets the same allocation.
        std::string out(4 * ((data_size + 2) / 3) + 1, '\0');
        // EVP_EncodeBlock also writes a terminating zero, hence the extra byte: 1,048,576 bytes
        // make 349,526 groups, so 1,398,104 characters and 1,398,105 bytes of room.
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(d.bytes.data()), data_size);
        benchmark::DoNotOptimize(out.data());
    });
    runs.add("base64_decode 1 MiB", [&d] {
        ByteBuffer out;
        base64_decode(out, d.base64);
        benchmark::DoNotOptimize(out.data());
    });
    runs.add("OpenSSL DecodeBlock 1 MiB", [&d] {
        // EVP_DecodeBlock writes three bytes for every four characters, padding included as zeros,
        // so 8 characters need 6 bytes however many are padding.
        ByteBuffer out(static_cast<int>(d.base64_standard.size() / 4 * 3));
        EVP_DecodeBlock(out.mutable_data(),
                        reinterpret_cast<const unsigned char*>(d.base64_standard.data()),
                        static_cast<int>(d.base64_standard.size()));
        benchmark::DoNotOptimize(out.data());
    });
    runs.add("from_utf8 mixed text", [&d] {
        benchmark::DoNotOptimize(from_utf8(reinterpret_cast<const unsigned char*>(d.utf8.data()),
                                           static_cast<int>(d.utf8.size()))
                                     .data());
    });
    runs.add("iconv UTF-8 to UTF-16", [&d] {
        // One unit per input byte is always enough: sequences of one to three bytes become one
        // unit, and those of four become two.
        std::u16string out(d.utf8.size(), u'\0');
        iconv_convert(d.utf8_to_utf16, d.utf8.data(), d.utf8.size(), out.data(), out.size() * 2);
        benchmark::DoNotOptimize(out.data());
    });
    runs.add("to_utf8 mixed text", [&d] { benchmark::DoNotOptimize(to_utf8(d.text).data()); });
    runs.add("iconv UTF-16 to UTF-8", [&d] {
        // A unit takes at most three bytes in UTF-8; a surrogate pair takes four for its two
        // units.
        ByteBuffer out(static_cast<int>(d.text.size() * 3));
        iconv_convert(d.utf16_to_utf8, reinterpret_cast<const char*>(d.text.data()),
                      d.text.size() * 2, out.mutable_data(), d.text.size() * 3);
        benchmark::DoNotOptimize(out.data());
    });
    // These names repeat the ones given to runs.add, ours first and the baseline second; rename
    // them together.
    comparisons().add("Md5 1 MiB", "OpenSSL MD5 1 MiB");
    comparisons().add("base64_encode 1 MiB", "OpenSSL EncodeBlock 1 MiB");
    comparisons().add("base64_decode 1 MiB", "OpenSSL DecodeBlock 1 MiB");
    comparisons().add("from_utf8 mixed text", "iconv UTF-8 to UTF-16");
    comparisons().add("to_utf8 mixed text", "iconv UTF-16 to UTF-8");
    runs.register_rounds();
}

void print_table(const RatioReporter& times) {
    std::printf("1 MiB of bytes; %zu UTF-16 units of mixed text; ratio = baseline time / our time "
                "(above 1.0x: faster)\n",
                data().text.size());
    comparisons().print(times);
}

} // namespace

int main(int argc, char** argv) {
    return run_ratio_benchmarks(argc, argv, register_all, print_table);
}
