/*
 * Checks the helpers that parse XML text into DOM nodes and then find children, count them and
 * read attributes. Lookups return a smart pointer that is null when nothing matches, and attribute
 * reads return a bool and fill a string. The fixture joins the component runtime for each of its
 * tests, since parsing gives no document without it. The last test uses no fixture, so that it can
 * check that state first.
 */
#include "platform/xml_helpers.h"

#include "ce/com/co_create_instance.h"
#include "ce/com/com.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class XmlHelpers : public testing::Test {
protected:
    XmlHelpers() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~XmlHelpers() override { CoUninitialize(); }

    // A null node or a failed call gives "(none)", so a lookup that went wrong shows up as a
    // mismatch. The caller of get_nodeName owns the returned string, hence the copy by its stored
    // length and the free.
    static std::u16string name_of(const ComPtr<IXMLDOMNode>& node) {
        BSTR name = nullptr;
        if (!node || FAILED(node->get_nodeName(&name))) {
            return u"(none)";
        }
        std::u16string text(name, SysStringLen(name));
        SysFreeString(name);
        return text;
    }
};

// The root has four children: two elements whose names differ only in case, a third element, and a
// comment that counts as a child too.
constexpr char16_t settings[] =
    u"<settings version=\"2\"><Skin name=\"default\"/><skin name=\"other\"/>"
    u"<Language name=\"ru\" file=\"ru.lng\"/><!-- a note --></settings>";

TEST_F(XmlHelpers, FindsChildrenByExactNameAndByPosition) {
    const ComPtr<IXMLDOMNode> document = parse_xml(settings);
    ASSERT_TRUE(document);
    EXPECT_EQ(name_of(document), u"#document");
    EXPECT_EQ(xml_child_count(document), 1);
    const ComPtr<IXMLDOMNode> root = xml_child_by_name(document, u"settings");
    ASSERT_TRUE(root);
    EXPECT_EQ(xml_child_count(root), 4);

    std::u16string value;
    EXPECT_TRUE(xml_attribute(xml_child_by_name(root, u"Skin"), u"name", value));
    EXPECT_EQ(value, u"default");
    EXPECT_TRUE(xml_attribute(xml_child_by_name(root, u"skin"), u"name", value));
    EXPECT_EQ(value, u"other");
    EXPECT_FALSE(xml_child_by_name(root, u"SKIN"));
    EXPECT_FALSE(xml_child_by_name(root, u"language"));

    // Positions start at 0 and include the comment, so 3 is the last one and 4, equal to the
    // count, is already out of range.
    EXPECT_EQ(name_of(xml_child_by_index(root, 2)), u"Language");
    EXPECT_EQ(name_of(xml_child_by_index(root, 3)), u"#comment");
    EXPECT_FALSE(xml_child_by_index(root, 4));
    EXPECT_FALSE(xml_child_by_index(root, -1));
}

TEST_F(XmlHelpers, AttributesAreReadExactlyAndMissingOnesLeaveTheValue) {
    const ComPtr<IXMLDOMNode> language =
        xml_child_by_name(xml_child_by_name(parse_xml(settings), u"settings"), u"Language");
    // A value set beforehand shows that a failed read does not touch it. "File" differs from the
    // real attribute only in case.
    std::u16string value = u"unchanged";
    EXPECT_FALSE(xml_attribute(language, u"File", value));
    EXPECT_FALSE(xml_attribute(language, u"missing", value));
    EXPECT_EQ(value, u"unchanged");
    EXPECT_TRUE(xml_attribute(language, u"file", value));
    EXPECT_EQ(value, u"ru.lng");
    // Only elements have attributes.
    const ComPtr<IXMLDOMNode> comment =
        xml_child_by_index(xml_child_by_name(parse_xml(settings), u"settings"), 3);
    EXPECT_FALSE(xml_attribute(comment, u"name", value));
}

TEST_F(XmlHelpers, NullNodesGiveEmptyResults) {
    // Because null is accepted, lookups can be nested without testing each step; a miss at any
    // level ends as a null node or false.
    const ComPtr<IXMLDOMNode> none;
    std::u16string value = u"kept";
    EXPECT_EQ(xml_child_count(none), 0);
    EXPECT_FALSE(xml_attribute(none, u"name", value));
    EXPECT_EQ(value, u"kept");
    EXPECT_FALSE(xml_child_by_name(none, u"a"));
    EXPECT_FALSE(xml_child_by_index(none, 0));
}

TEST_F(XmlHelpers, LeadingDeclarationIsPassedOver) {
    for (const char16_t* text : {u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a x=\"1\"><b/></a>",
                                 u"<a x=\"1\"><b/></a>"}) {
        const ComPtr<IXMLDOMNode> document = parse_xml(text);
        ASSERT_TRUE(document);
        // Both texts must give one child, which shows that a complete declaration leaves no node
        // of its own.
        EXPECT_EQ(xml_child_count(document), 1);
        std::u16string x;
        EXPECT_TRUE(xml_attribute(xml_child_by_name(document, u"a"), u"x", x));
        EXPECT_EQ(x, u"1");
    }
    // Without its end the declaration stays, and is then a processing instruction.
    EXPECT_TRUE(parse_xml(u"<a>?</a>"));
    EXPECT_FALSE(parse_xml(u"<?xm"));
}

TEST_F(XmlHelpers, MalformedTextsGiveNoDocument) {
    // The last text fails because a document may have just one root element, although both of its
    // elements are well formed.
    for (const char16_t* text : {u"", u"<a>", u"<a></b>", u"plain text", u"<a/><b/>"}) {
        // Copies units to chars one by one for the failure message, which works because these
        // texts are ASCII.
        EXPECT_FALSE(parse_xml(text))
            << std::string(text, text + std::char_traits<char16_t>::length(text));
    }
}

TEST_F(XmlHelpers, DocumentTypeDefinitionsAndEntitiesAreNeverExpanded) {
    // Each entity repeats the one before it ten times, so expanding lol9 would give 10^9 copies of
    // "lol", about 3 billion characters. Parsing must finish without building them, both in the
    // attribute and in the content.
    const std::u16string laughs =
        u"<!DOCTYPE lolz [<!ENTITY lol \"lol\">"
        u"<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
        u"<!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">"
        u"<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">"
        u"<!ENTITY lol4 \"&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;\">"
        u"<!ENTITY lol5 \"&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;\">"
        u"<!ENTITY lol6 \"&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;\">"
        u"<!ENTITY lol7 \"&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;\">"
        u"<!ENTITY lol8 \"&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;\">"
        u"<!ENTITY lol9 \"&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;\">]>"
        u"<lolz a=\"&lol9;\">&lol9;</lolz>";
    // This entity names a local file; expanding it would put the file's content into the tree.
    const std::u16string external = u"<!DOCTYPE r [<!ENTITY secret SYSTEM "
                                    u"\"file:///etc/passwd\">]><r a=\"&secret;\">&secret;</r>";
    struct Case {
        const std::u16string* text;
        const char16_t* root;
        const char16_t* as_written;
    };
    for (const Case& c : {Case{&laughs, u"lolz", u"&lol9;"}, Case{&external, u"r", u"&secret;"}}) {
        const ComPtr<IXMLDOMNode> root = xml_child_by_name(parse_xml(*c.text), c.root);
        ASSERT_TRUE(root);
        // The reference stays as written: nothing was expanded or fetched.
        std::u16string value;
        EXPECT_TRUE(xml_attribute(root, u"a", value));
        EXPECT_EQ(value, c.as_written);
        const ComPtr<IXMLDOMNode> text = xml_child_by_index(root, 0);
        VARIANT content;
        // The variant must be initialised before the call fills it and cleared afterwards, which
        // frees the string it holds. The type is checked before bstrVal is read, as that member is
        // valid for VT_BSTR only.
        VariantInit(&content);
        ASSERT_TRUE(text);
        ASSERT_EQ(text->get_nodeValue(&content), S_OK);
        ASSERT_EQ(content.vt, VT_BSTR);
        EXPECT_EQ(std::u16string(content.bstrVal, SysStringLen(content.bstrVal)), c.as_written);
        VariantClear(&content);
    }
}

TEST_F(XmlHelpers, NodesOutliveTheirDocumentAndCharacterReferencesAreRead) {
    // Declared outside the block so that it remains after the document's own pointer is released;
    // the reads below then work on a node whose document the test no longer holds.
    ComPtr<IXMLDOMNode> child;
    {
        const ComPtr<IXMLDOMNode> document =
            parse_xml(u"<a t=\"&lt;&#x42;&#67;&amp;\u00E9\"><b/></a>");
        child = xml_child_by_name(document, u"a");
    }
    std::u16string value;
    EXPECT_TRUE(xml_attribute(child, u"t", value));
    // Hexadecimal 42 is B and decimal 67 is C, so both number forms are covered next to the named
    // references.
    EXPECT_EQ(value, u"<BC&\u00E9");
    EXPECT_EQ(xml_child_count(child), 1);
}

TEST(XmlDocument, NeedsTheComponentRuntimeAndRefusesOtherClasses) {
    EXPECT_FALSE(parse_xml(u"<a/>")) << "this thread has not joined the runtime";
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // Starts as a non-null value so that the null check below proves the failed call cleared it.
    void* object = reinterpret_cast<void*>(1);
    // An interface identifier is passed as the class, so no class is registered under it.
    EXPECT_EQ(CoCreateInstance(IID_IXMLDOMNode, nullptr, CLSCTX_ALL, IID_IUnknown, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    int outer = 0; // never called: the class refuses aggregation before using it
    EXPECT_EQ(CoCreateInstance(CLSID_DOMDocument, reinterpret_cast<IUnknown*>(&outer), CLSCTX_ALL,
                               IID_IUnknown, &object),
              CLASS_E_NOAGGREGATION);
    // Here the class is known but does not offer the requested interface, which gives a different
    // error from an unknown class.
    EXPECT_EQ(
        CoCreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_ALL, IID_IXMLDOMNodeList, &object),
        E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    // The same text that failed at the start now parses, so joining the runtime made the
    // difference.
    EXPECT_TRUE(parse_xml(u"<a/>"));
    CoUninitialize();
}

} // namespace
