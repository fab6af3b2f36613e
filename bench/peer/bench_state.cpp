// What the peer benchmark needs around the two installers: the state an installation
// left, written out to compare the installer with its peer; the state erased before each
// timed run; and the peer's script made from the installer's own result.
//
//   bench_state dump <file>      the state as sorted UTF-8 lines
//   bench_state reset            erase the state
//   bench_state script <folder>  <folder>\peer.nsi and its files in <folder>\payload
#include "install_state.h"
#include "peer_script.h"

#include "velm/text.h"
#include "velm/test/process_fixture.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <exception>
#include <string>

namespace {

using namespace velm::bench;

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

int Dump(const std::wstring& file) {
    std::wstring text;
    for (const auto& line : describe(read_install_state())) {
        text += line + L"\n";
    }
    velm::test::write_file(file, velm::narrow(text, velm::cp_utf8));
    return 0;
}

int Script(std::wstring folder) {
    if (folder.back() != L'\\') {
        folder += L'\\';
    }
    const install_state state = read_install_state();
    if (state.files.empty()) {
        std::fputs("bench_state: nothing installed to make the peer from\n", stderr);
        return 1;
    }
    velm::test::remove_tree(folder + L"payload");
    ::CreateDirectoryW(folder.c_str(), nullptr);
    if (!::CreateDirectoryW((folder + L"payload").c_str(), nullptr)) {
        std::fputs("bench_state: cannot make the payload folder\n", stderr);
        return 1;
    }
    for (size_t i = 0; i < state.files.size(); ++i) {
        const std::wstring copy = folder + L"payload\\" + std::to_wstring(i);
        if (!::CopyFileW(state.files[i].full_path.c_str(), copy.c_str(), FALSE)) {
            std::fputs("bench_state: cannot copy an installed file\n", stderr);
            return 1;
        }
    }
    // The compiler reads a script with a byte-order mark as UTF-8.
    velm::test::write_file(folder + L"peer.nsi",
                           kUtf8Bom + velm::narrow(peer_script(state, L"payload"), velm::cp_utf8));
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc >= 2 ? argv[1] : L"";
    try {
        if (command == L"dump" && argc == 3) {
            return Dump(argv[2]);
        }
        if (command == L"reset" && argc == 2) {
            return erase_install_state() ? 0 : 1;
        }
        if (command == L"script" && argc == 3) {
            return Script(argv[2]);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_state: %s\n", e.what());
        return 1;
    }
    std::fputs("usage: bench_state dump <file> | reset | script <folder>\n", stderr);
    return 2;
}
