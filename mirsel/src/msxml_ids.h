// Identifiers of the platform's DOM document. Defined here so that the library depends on
// no import library for them and names exactly the class it creates.
#pragma once

#include <windows.h>

namespace xml_access_library {

// The DOM document class and its document interface.
inline constexpr GUID dom_document_class_id = {
    0x2933BF90, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
inline constexpr GUID dom_document_interface_id = {
    0x2933BF81, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
// The second document interface, which carries the parser properties.
inline constexpr GUID dom_document2_interface_id = {
    0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
inline constexpr GUID dom_element_interface_id = {
    0x2933BF86, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

}  // namespace xml_access_library
