/*
 * Loads MIRSEL.DLL, binds its four exports, and supplies the helpers the tests share: copying
 * result records into strings, building setting-file markup, and snapshotting registry trees. The
 * mirsel_library constructor throws if the DLL or any export is missing, so a fixture holding one
 * fails before its test body runs. The markup builders nest: target_xml goes inside info_xml, and
 * that goes inside setting_xml or padded_setting. register_content always writes the same
 * MIRSEL.XML in the fixture's scratch folder, so each call replaces the previous file's content
 * before the wide add reads it.
 */
#include "mirsel_test_support.h"

#include <algorithm>
#include <stdexcept>

namespace mirsel_test {
namespace {

// Looks up one export by name and throws a message naming it if it is absent. The cast passes
// through void* to turn the generic FARPROC into the typed function pointer Fn.
template <typename Fn>
Fn bind(HMODULE module, const char* name) {
    FARPROC p = GetProcAddress(module, name);
    if (p == nullptr) {
        throw std::runtime_error(std::string("MIRSEL.DLL lacks ") + name);
    }
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(p));
}

// Walks depth first. Each key adds its own path line, then one "path|value=data" line per value. A
// value that read_string cannot return as text shows as "<not text>". tree_snapshot sorts the
// result afterwards, so the order of the walk does not matter.
void snapshot_into(HKEY root, const std::wstring& path, std::vector<std::wstring>& lines) {
    lines.push_back(path);
    for (const std::wstring& value : velm::test::value_names(root, path)) {
        lines.push_back(path + L"|" + value + L"=" +
                        velm::test::read_string(root, path, value).value_or(L"<not text>"));
    }
    for (const std::wstring& sub : velm::test::subkey_names(root, path)) {
        snapshot_into(root, path + L"\\" + sub, lines);
    }
}

}  // namespace

// module_ owns the handle and frees the library when the object is destroyed. All four binds run
// before the constructor returns, so none of the pointers stays null in a constructed object.
mirsel_library::mirsel_library()
    : module_(LoadLibraryW((velm::test::bin_folder() + L"MIRSEL.DLL").c_str())) {
    if (!module_) {
        throw std::runtime_error("MIRSEL.DLL does not load");
    }
    add_w = bind<add_ravisk_infoW_fn>(module_.get(), "add_ravisk_infoW");
    add_a = bind<add_ravisk_info_fn>(module_.get(), "add_ravisk_info");
    remove_w = bind<remove_ravisk_infoW_fn>(module_.get(), "remove_ravisk_infoW");
    remove_a = bind<remove_ravisk_info_fn>(module_.get(), "remove_ravisk_info");
}

// The wide length counts the terminating NUL (size + 1). The ANSI length does not.
ravisk_result_w mirsel_library::add(const std::wstring& path, int32_t version) const {
    return add_w(path.c_str(), static_cast<int>(path.size() + 1), version);
}

ravisk_result_a mirsel_library::add_ansi(const std::string& path, int32_t version) const {
    return add_a(path.c_str(), static_cast<int>(path.size()), version);
}

// Both removals pass the length without the terminating NUL.
void mirsel_library::remove(const std::wstring& text) const {
    remove_w(text.c_str(), static_cast<int>(text.size()));
}

void mirsel_library::remove_ansi(const std::string& text) const {
    remove_a(text.c_str(), static_cast<int>(text.size()));
}

// Clamps the reported length into 0..256 before copying. A negative length gives an empty string,
// and a larger one is cut to 256 characters.
std::wstring association_of(const ravisk_result_w& r) {
    return std::wstring(r.association, static_cast<size_t>(std::clamp(r.association_length, 0, 256)));
}

std::wstring message_of(const ravisk_result_w& r) {
    return std::wstring(r.message, static_cast<size_t>(std::clamp(r.message_length, 0, 256)));
}

// Example: ("dic01", "", true) gives
// "<target><name>dic01</name><create_and_delete>true</create_and_delete></target>". An empty
// module_id leaves out its element, and false leaves out the flag element.
std::string target_xml(std::string_view name, std::string_view module_id, bool create_and_delete) {
    std::string xml = "<target><name>" + std::string(name) + "</name>";
    if (!module_id.empty()) {
        xml += "<module_id>" + std::string(module_id) + "</module_id>";
    }
    if (create_and_delete) {
        xml += "<create_and_delete>true</create_and_delete>";
    }
    return xml + "</target>";
}

// The greater attribute is written only when a value is given. So info_xml("30", body, "true")
// marks the description as matching later versions too.
std::string info_xml(std::string_view version, std::string_view body, std::string_view greater) {
    std::string xml = "<ravisk_info velm_version=\"" + std::string(version) + "\"";
    if (!greater.empty()) {
        xml += " greater=\"" + std::string(greater) + "\"";
    }
    return xml + ">" + std::string(body) + "</ravisk_info>";
}

// The caption is inserted as it stands. Any markup it needs, such as &amp;, must already be
// escaped by the caller.
std::string setting_xml(std::string_view caption, std::string_view body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<mirsel caption=\"" +
           std::string(caption) + "\">\r\n" + std::string(body) + "\r\n</mirsel>\r\n";
}

// Each pad line is 6 + 1000 + 1 = 1007 bytes. Whole lines are added while they still leave room
// for the closing tag, and plain spaces then fill the gap. The result is exactly total bytes long.
// total must be at least the header, body and closing tag together.
std::string padded_setting(std::string_view body, size_t total) {
    std::string xml = "<?xml version=\"1.0\"?><mirsel caption=\"A\">" + std::string(body);
    const std::string tail = "</mirsel>";
    const std::string line = "<pad/>" + std::string(1000, ' ') + "\n";
    while (xml.size() + line.size() + tail.size() <= total) {
        xml += line;
    }
    xml.append(total - xml.size() - tail.size(), ' ');
    return xml + tail;
}

// Wine's ntdll exports wine_get_version and Windows' ntdll does not, so finding the export
// identifies Wine.
bool running_on_wine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

void create_key(HKEY root, const std::wstring& path) {
    // unique_key closes the created handle when the function returns. Only the key's existence
    // matters to callers.
    velm::unique_key key;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(),
                        nullptr) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot create a registry key");
    }
}

// A missing key gives an empty vector rather than an error. Sorting makes two snapshots comparable
// whatever order the registry enumerates in.
std::vector<std::wstring> tree_snapshot(HKEY root, const std::wstring& path) {
    std::vector<std::wstring> lines;
    if (velm::test::key_exists(root, path)) {
        snapshot_into(root, path, lines);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

ravisk_result_w update_registry_test::register_content(const std::string& content, int32_t version) {
    const std::wstring path = folder.file(L"MIRSEL.XML");
    velm::test::write_file(path, content);
    return mirsel.add(path, version);
}

// Also checks that message_length matches the text exactly, because message_of clamps and would
// hide a wrong length.
void expect_failure(const ravisk_result_w& r, int32_t code, const std::wstring& text) {
    EXPECT_EQ(r.succeeded, 0);
    EXPECT_EQ(r.error_code, code);
    EXPECT_EQ(r.association_length, 0);
    EXPECT_EQ(message_of(r), text);
    EXPECT_EQ(r.message_length, static_cast<int32_t>(text.size()));
}

}  // namespace mirsel_test
