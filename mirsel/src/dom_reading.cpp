/*
 * Wraps the MSXML DOM calls that the setting reader makes. Every failed HRESULT or failed BSTR
 * allocation becomes a std::runtime_error, so callers see only text or an empty optional.
 */
#include "dom_reading.h"

#include "msxml_ids.h"
#include "velm/unique_bstr.h"

#include <stdexcept>

namespace xml_access_library {
namespace {

[[noreturn]] void fail() { throw std::runtime_error("ravisk_setup::parse() : failed"); }

void check(HRESULT hr) {
    if (FAILED(hr)) {
        fail();
    }
}

velm::unique_bstr make_bstr(const wchar_t* text) {
    velm::unique_bstr s(::SysAllocString(text));
    if (!s) {
        fail();
    }
    return s;
}

std::wstring to_wstring(const velm::unique_bstr& s) {
    // Uses the BSTR's own length, so embedded NULs stay; a null BSTR gives an empty string.
    return s ? std::wstring(s.get(), ::SysStringLen(s.get())) : std::wstring();
}

std::wstring node_text(IXMLDOMNode* node) {
    velm::unique_bstr text;
    check(node->get_text(text.put()));
    return to_wstring(text);
}

}  // namespace

std::optional<std::wstring> attribute_text(IXMLDOMElement* element, const wchar_t* name) {
    velm::com_ptr<IXMLDOMAttribute> attribute;
    check(element->getAttributeNode(make_bstr(name).get(), attribute.put()));
    // A null attribute after a call that did not fail means the element has no such attribute.
    if (!attribute) {
        return std::nullopt;
    }
    return node_text(attribute.get());
}

std::vector<element_ptr> descendants_named(IXMLDOMElement* element, const wchar_t* name) {
    velm::com_ptr<IXMLDOMNodeList> list;
    check(element->getElementsByTagName(make_bstr(name).get(), list.put()));
    long count = 0;
    if (list) {
        check(list.get()->get_length(&count));
    }
    std::vector<element_ptr> found;
    for (long i = 0; i < count; ++i) {
        velm::com_ptr<IXMLDOMNode> node;
        check(list.get()->get_item(i, node.put()));
        element_ptr child;
        // Null items, and items that do not answer to the element interface, are skipped rather
        // than failing the read.
        if (node && SUCCEEDED(node.get()->QueryInterface(dom_element_interface_id,
                                                   reinterpret_cast<void**>(child.put())))) {
            found.push_back(std::move(child));
        }
    }
    return found;
}

std::optional<std::wstring> child_text(IXMLDOMElement* element, const wchar_t* name) {
    velm::com_ptr<IXMLDOMNodeList> children;
    check(element->get_childNodes(children.put()));
    long count = 0;
    if (children) {
        check(children.get()->get_length(&count));
    }
    // Only direct children are searched, unlike descendants_named. Nodes that are not elements, or
    // whose type cannot be read, are passed over.
    for (long i = 0; i < count; ++i) {
        velm::com_ptr<IXMLDOMNode> node;
        check(children.get()->get_item(i, node.put()));
        DOMNodeType type = NODE_INVALID;
        if (!node || FAILED(node.get()->get_nodeType(&type)) || type != NODE_ELEMENT) {
            continue;
        }
        velm::unique_bstr node_name;
        check(node.get()->get_nodeName(node_name.put()));
        // The name must match exactly, so a prefixed name such as "x:name" does not count; the
        // first matching child wins.
        if (to_wstring(node_name) == name) {
            return node_text(node.get());
        }
    }
    return std::nullopt;
}

}  // namespace xml_access_library
