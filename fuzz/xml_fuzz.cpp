// The XML document on any text: parsing never fails other than by a null document, and every
// node of a parsed document can be walked, named and read.
#include "ce/com/com.h"
#include "platform/xml_helpers.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void walk(const ComPtr<IXMLDOMNode>& node, int depth) {
    if (depth > 64) {
        return;
    }
    std::u16string value;
    xml_attribute(node, u"a", value);
    const int count = xml_child_count(node);
    for (int k = 0; k < count && k < 64; ++k) {
        walk(xml_child_by_index(node, k), depth + 1);
    }
    xml_child_by_name(node, u"a");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const HRESULT joined = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    (void)joined;
    if (size > 1 << 16) {
        return 0;
    }
    std::u16string text;
    for (std::size_t k = 0; k + 1 < size; k += 2) {
        text += static_cast<char16_t>(data[k] | data[k + 1] << 8);
    }
    walk(parse_xml(text), 0);
    return 0;
}
