/*
 * Builds a product package and installs it silently, and reads back the state an installation and
 * removal leave behind. WritePackage writes the setup lines, five dictionary files with their
 * headers, an online-update XML and two DLLs; Install then runs the package and fails the test on
 * a nonzero exit. ProfileEntries, DrtFiles and PendingDeletions read profile lists, the DRT list
 * and PendingFileRenameOperations back as strings. RemovalTest clears user dictionary folders and
 * pending renames around each test and registers the VELM folder that the removal rights need.
 * Reset chains TearDown, key deletion and SetUp so that tables can install once per case.
 */
#include "removal_package.h"

#include "velm/paths/folders.h"
#include "velm/test/header_builder.h"
#include "velm/test/process_fixture.h"
#include "velm/text.h"


namespace removal_test {
namespace {

using namespace velm::test;
namespace folder_type = velm::paths::folder_type;

constexpr wchar_t kSessionManager[] = L"System\\CurrentControlSet\\Control\\Session Manager";
constexpr wchar_t kPending[] = L"PendingFileRenameOperations";
constexpr std::uint8_t kCommonFormat = 0xA0;

std::string Narrow(const std::wstring& text) { return velm::narrow(text); }

void WritePackage(road_test::road_package& package, const product& p) {
    // For letter "A" this writes ProductID=TEST-PRODUCT-A, ProductName=Product A, and A.DIC,
    // KEEPA.DIC, A.DAR, A.DSY and A.DRT inside one <Version=21-> block.
    const std::string l = Narrow(p.letter);
    package.setup({"UseUninstaller=true", "ProductID=" + Narrow(p.id()),
                   "ProductName=Product " + l, "<Version=21->", "SetDic=" + l + ".DIC",
                   "SetDic=KEEP" + l + ".DIC", "SetAbbDic=" + l + ".DAR",
                   "SetAcsDic=" + l + ".DSY", "SetDrtDic=" + l + ".DRT", "</Version>"});
    const auto& folder = package.folder();
    dic_family_header().u8(19, kCommonFormat).sjis(64, 64, L"Dic " + p.letter)
        .write(folder.file(p.letter + L".DIC"));
    // This file differs from the plain .DIC only in its title and the 16-bit 1 at offset 858.
    dic_family_header().u8(19, kCommonFormat).sjis(64, 64, L"Keep " + p.letter).u16(858, 1)
        .write(folder.file(L"KEEP" + p.letter + L".DIC"));
    dic_family_header().sjis(8, 8, L"DAR3").u8(19, 0x0C).u16(816, 17)
        .sjis(64, 64, L"Dar " + p.letter).write(folder.file(p.letter + L".DAR"));
    // Association dictionaries carry their title in UTF-16, big-endian.
    std::vector<std::uint8_t> title;
    // Iterating a std::wstring includes no terminator. "Dsy A" gives 10 bytes: 00 44 00 73 00 79
    // 00 20 00 41.
    for (wchar_t c : L"Dsy " + p.letter) {
        title.push_back(static_cast<std::uint8_t>(c >> 8));
        title.push_back(static_cast<std::uint8_t>(c & 0xFF));
    }
    dic_family_header().bytes(64, title).write(folder.file(p.letter + L".DSY"));
    dic_family_header().u16(774, 1).sjis(64, 64, L"Drt " + p.letter)
        .write(folder.file(p.letter + L".DRT"));
    // For letter A the target is named updA with module modA.
    write_file(folder.file(L"MIRSEL.XML"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<mirsel caption=\"Test\">"
               "<ravisk_info velm_version=\"34\"><target><name>upd" + l +
                   "</name><module_id>mod" + l +
                   "</module_id><create_and_delete>true</create_and_delete></target>"
                   "</ravisk_info></mirsel>\r\n");
    folder.copy_from_bin(L"MIRSEL.DLL");
    // The DLL is taken from the refhost subfolder but placed under its plain name.
    folder.copy_from_bin(L"refhost\\VELM34DL.DLL", L"VELM34DL.DLL");
}

// Removes the user dictionary, DAR and DRT folders, so files from an earlier install cannot pass
// for new ones.
void RemoveUserFiles() {
    for (int type : {folder_type::user_dic, folder_type::user_dar, folder_type::user_drt}) {
        remove_tree(velm::paths::folder_of_type(type, false).text());
    }
}

}  // namespace

// For example, a name of "A.DIC" gives the user folder of that type followed by "\\A.DIC".
std::wstring UserFile(int folderType, const std::wstring& name) {
    return velm::paths::folder_of_type(folderType, false).text() + L"\\" + name;
}

void Install(road_test::road_package& package, const product& p) {
    WritePackage(package, p);
    // On failure the UTF-8 log of the silent run is printed with the assertion.
    const road_test::road_run run = package.run(L"/S=log.txt");
    ASSERT_EQ(run.exitCode, 0u) << velm::narrow(run.log, CP_UTF8);
}

road_test::road_run Remove(road_test::road_package& package, const std::wstring& args) {
    return package.run(args);
}

std::vector<std::wstring> ProfileEntries() {
    std::vector<std::wstring> entries;
    for (const wchar_t* list : {L"DicSet1", L"AbbrevData", L"AssociationDic"}) {
        const std::wstring key = std::wstring(kProfile) + L"\\" + list;
        // Each value becomes "List\\name=text", or "=?" when it cannot be read as a string.
        for (const std::wstring& name : value_names(HKEY_CURRENT_USER, key)) {
            entries.push_back(std::wstring(list) + L"\\" + name + L"=" +
                              read_string(HKEY_CURRENT_USER, key, name).value_or(L"?"));
        }
    }
    return entries;
}

std::vector<std::wstring> DrtFiles() {
    std::vector<std::wstring> files;
    // A missing Count gives no entries. Otherwise File0 through File(Count-1) are read, and "?"
    // stands in for any that are missing.
    const std::uint32_t count = read_dword(HKEY_CURRENT_USER, kDrtList, L"Count").value_or(0);
    for (std::uint32_t i = 0; i < count; ++i) {
        files.push_back(
            read_string(HKEY_CURRENT_USER, kDrtList, L"File" + std::to_wstring(i)).value_or(L"?"));
    }
    return files;
}

std::vector<std::wstring> PendingDeletions() {
    velm::unique_key key;
    std::vector<std::wstring> paths;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_READ, key.put()) !=
        ERROR_SUCCESS) {
        return paths;
    }
    // Queries the size first. A missing key or value gives an empty list.
    DWORD size = 0;
    if (::RegQueryValueExW(key.get(), kPending, nullptr, nullptr, nullptr, &size) !=
        ERROR_SUCCESS) {
        return paths;
    }
    // The extra character guarantees that find meets a null even when the data lacks its final
    // one.
    std::wstring block(size / sizeof(wchar_t) + 1, L'\0');
    ::RegQueryValueExW(key.get(), kPending, nullptr, nullptr,
                       reinterpret_cast<BYTE*>(block.data()), &size);
    // Pairs of source and target; a deletion has an empty target.
    std::vector<std::wstring> strings;
    for (std::size_t at = 0; at < size / sizeof(wchar_t);) {
        const std::size_t end = block.find(L'\0', at);
        strings.push_back(block.substr(at, end - at));
        at = end + 1;
    }
    // A trailing unpaired string, such as the empty one after a multi-string's last null, is
    // ignored.
    for (std::size_t i = 0; i + 1 < strings.size(); i += 2) {
        if (!strings[i].empty() && strings[i + 1].empty()) {
            std::wstring path = strings[i];
            if (path.rfind(L"\\??\\", 0) == 0) {
                path.erase(0, 4);
            }
            paths.push_back(path);
        }
    }
    return paths;
}

void RemovalTest::SetUp() {
    // Leftover user files and pending renames from an earlier run would otherwise show up in this
    // test's checks.
    RemoveUserFiles();
    velm::unique_key manager;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_SET_VALUE, manager.put()) ==
        ERROR_SUCCESS) {
        ::RegDeleteValueW(manager.get(), kPending);
    }
    // The removal rights need VELM's registered folder to take files.
    write_string(HKEY_LOCAL_MACHINE, L"Software\\Orvane\\Velm\\SETUP\\Folder", L"VELM",
                 velmFolder_.path());
}

void RemovalTest::TearDown() {
    const std::wstring tool =
        read_string(HKEY_LOCAL_MACHINE, kUninstallEntry, L"InstallLocation").value_or(L"");
    // An empty InstallLocation is skipped, so remove_tree is never given an empty path.
    if (!tool.empty()) {
        remove_tree(tool);
    }
    // This folder is removed whether or not the entry named it.
    remove_tree(L"C:\\Program Files (x86)\\Orvane\\VELMDUS");
    RemoveUserFiles();
    velm::unique_key manager;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_SET_VALUE, manager.put()) ==
        ERROR_SUCCESS) {
        ::RegDeleteValueW(manager.get(), kPending);
    }
}

void RemovalTest::Reset() {
    TearDown();
    delete_key_tree(HKEY_CURRENT_USER, L"Software\\Orvane\\VELM\\34.0");
    delete_key_tree(HKEY_CURRENT_USER, L"Software\\Orvane\\VELM\\DRT");
    delete_key_tree(HKEY_LOCAL_MACHINE, kRecords);
    delete_key_tree(HKEY_LOCAL_MACHINE, kUninstallEntry);
    delete_key_tree(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Orvane\\OrvaneOnlineUpdate");
    delete_key_tree(HKEY_LOCAL_MACHINE, L"Software\\Orvane\\Velm\\SETUP");
    SetUp();
}

}  // namespace removal_test
