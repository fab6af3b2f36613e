/*
 * Loads setting content into an MSXML DOM document. The constructor checks size and prolog, joins
 * COM on the thread, creates and configures the document, then parses the bytes from an in-memory
 * stream and keeps the root element. Every failure goes through fail_load as a std::runtime_error.
 * A failed parse first records the parser's line and reason, which error_line and error_reason
 * then return.
 */
#include "xml_access_utility.h"

#include "msxml_ids.h"
#include "prolog_guard.h"
#include "velm/unique_bstr.h"

#include <cstring>
#include <stdexcept>

namespace xml_access_library {
namespace {

[[noreturn]] void fail_load() { throw std::runtime_error("xml_access_utility_impl::impl() : failed"); }

void check(HRESULT hr) {
    if (FAILED(hr)) {
        fail_load();
    }
}

velm::unique_bstr make_bstr(const wchar_t* text) {
    velm::unique_bstr s(::SysAllocString(text));
    if (!s) {
        fail_load();
    }
    return s;
}

// The content in a movable global block behind a stream that frees the block with itself.
velm::com_ptr<IStream> content_stream(std::string_view content) {
    // CreateStreamOnHGlobal needs a movable block; it is filled while locked and unlocked before
    // the stream takes it.
    velm::unique_hglobal block(::GlobalAlloc(GMEM_MOVEABLE, content.size()));
    if (!block) {
        fail_load();
    }
    void* bytes = ::GlobalLock(block.get());
    if (bytes == nullptr) {
        fail_load();
    }
    std::memcpy(bytes, content.data(), content.size());
    ::GlobalUnlock(block.get());
    velm::com_ptr<IStream> stream;
    // TRUE makes the stream free the block on its last release; if this fails, the holder still
    // frees it during the throw.
    check(::CreateStreamOnHGlobal(block.get(), TRUE, stream.put()));
    block.release();  // the stream owns it now
    return stream;
}

}  // namespace

xml_access_utility::xml_access_utility(std::string_view content) {
    // Size and prolog are checked before any COM work, so refused content goes no further.
    if (content.size() > max_content_bytes || !prolog_is_plain(content)) {
        fail_load();
    }
    // A thread already in another apartment can still use the document.
    if (!apartment_.ok() && apartment_.result() != RPC_E_CHANGED_MODE) {
        fail_load();
    }
    create_document();
    load(content);
}

void xml_access_utility::create_document() {
    check(::CoCreateInstance(dom_document_class_id, nullptr, CLSCTX_INPROC_SERVER,
                             dom_document_interface_id, reinterpret_cast<void**>(document_.put())));
    check(::OleRun(document_.get()));
    // Synchronous loading makes load return only after parsing ends, so loaded and the root are
    // final when checked.
    check(document_.get()->put_async(VARIANT_FALSE));
    check(document_.get()->put_preserveWhiteSpace(VARIANT_TRUE));
    // The file comes from outside: no DTD, nothing fetched, nothing validated.
    check(document_.get()->put_resolveExternals(VARIANT_FALSE));
    check(document_.get()->put_validateOnParse(VARIANT_FALSE));
    velm::com_ptr<IXMLDOMDocument2> document2;
    check(document_.get()->QueryInterface(dom_document2_interface_id,
                                    reinterpret_cast<void**>(document2.put())));
    VARIANT prohibit;
    ::VariantInit(&prohibit);
    V_VT(&prohibit) = VT_BOOL;
    V_BOOL(&prohibit) = VARIANT_TRUE;
    // ProhibitDTD is set through IXMLDOMDocument2, the interface that has setProperty; content
    // with a DTD then fails to load.
    check(document2.get()->setProperty(make_bstr(L"ProhibitDTD").get(), prohibit));
}

void xml_access_utility::load(std::string_view content) {
    velm::com_ptr<IStream> stream = content_stream(content);
    // The variant lends the stream; the holder keeps the only reference.
    VARIANT source;
    ::VariantInit(&source);
    V_VT(&source) = VT_UNKNOWN;
    V_UNKNOWN(&source) = stream.get();
    VARIANT_BOOL loaded = VARIANT_FALSE;
    const HRESULT hr = document_.get()->load(source, &loaded);
    // A failed call and a parse reporting not loaded are treated alike.
    if (FAILED(hr) || loaded != VARIANT_TRUE) {
        collect_parse_error();
        fail_load();
    }
    // A missing root is left for get_root_node to reject.
    check(document_.get()->get_documentElement(root_.put()));
}

void xml_access_utility::collect_parse_error() {
    velm::com_ptr<IXMLDOMParseError> error;
    // Without error details the line stays 0 and the reason empty; the load fails either way after
    // return.
    if (FAILED(document_.get()->get_parseError(error.put())) || !error) {
        return;
    }
    error.get()->get_line(&error_line_);
    velm::unique_bstr reason;
    if (SUCCEEDED(error.get()->get_reason(reason.put())) && reason) {
        // The length comes from SysStringLen, so the reason keeps any embedded NUL characters.
        error_reason_.assign(reason.get(), ::SysStringLen(reason.get()));
    }
}

IXMLDOMElement* xml_access_utility::get_root_node() const {
    if (!root_) {
        throw std::runtime_error("xml_access_utility::get_root_node() : failed");
    }
    return root_.get();
}

}  // namespace xml_access_library
