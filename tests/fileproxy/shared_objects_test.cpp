#include "velm/file_proxy/shared_objects.h"
#include "velm/unique_resource.h"

#include <gtest/gtest.h>

#include <aclapi.h>
#include <sddl.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace velm_file_proxy;

velm::unique_local descriptor(const wchar_t* text) {
    PSECURITY_DESCRIPTOR sd = nullptr;
    EXPECT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(text, SDDL_REVISION_1, &sd,
                                                                       nullptr))
        << text;
    return velm::unique_local(sd);
}

PACL dacl_of(PSECURITY_DESCRIPTOR sd) {
    PACL dacl = nullptr;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    ::GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted);
    return dacl;
}

std::wstring dacl_text(HANDLE object) {
    PSECURITY_DESCRIPTOR sd = nullptr;
    PACL dacl = nullptr;
    if (::GetSecurityInfo(object, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                          &dacl, nullptr, &sd) != ERROR_SUCCESS) {
        return L"(unreadable)";
    }
    const velm::unique_local owner(sd);
    LPWSTR text = nullptr;
    ::ConvertSecurityDescriptorToStringSecurityDescriptorW(sd, SDDL_REVISION_1,
                                                           DACL_SECURITY_INFORMATION, &text, nullptr);
    const velm::unique_local text_owner(text);
    return text == nullptr ? L"" : text;
}

// Appends a raw entry: header, mask, then the given bytes (the identifier, after an
// object entry's own fields).
void add_raw_ace(PACL acl, BYTE type, BYTE flags, DWORD mask, const std::vector<BYTE>& sid) {
    std::vector<BYTE> ace(sizeof(ACE_HEADER) + sizeof(DWORD) + sid.size());
    auto* header = reinterpret_cast<ACE_HEADER*>(ace.data());
    header->AceType = type;
    header->AceFlags = flags;
    header->AceSize = static_cast<WORD>(ace.size());
    std::memcpy(ace.data() + sizeof(ACE_HEADER), &mask, sizeof mask);
    std::memcpy(ace.data() + sizeof(ACE_HEADER) + sizeof(DWORD), sid.data(), sid.size());
    ASSERT_TRUE(::AddAce(acl, ACL_REVISION_DS, MAXDWORD, ace.data(), static_cast<DWORD>(ace.size())));
}

// Each existing entry is rewritten after the grant for all application packages: type,
// flag letters in their fixed order, the mask cut to 0x1F01FF, the identifier in its
// standard form; a logon session keeps the object's full access; entries that cannot be
// written are dropped.
TEST(AppContainerDescriptor, RewritesEachEntryOfTheExistingList) {
    const auto sd = descriptor(L"D:(A;OICI;0xffffffff;;;S-1-1-0)(D;NPIOID;0x20000;;;S-1-5-32-544)"
                               L"(A;;0x1;;;S-1-5-5-0-4242)(AU;SA;0x100001;;;S-1-5-18)");
    std::vector<BYTE> buffer(1024);
    auto* acl = reinterpret_cast<PACL>(buffer.data());
    ASSERT_TRUE(::InitializeAcl(acl, static_cast<DWORD>(buffer.size()), ACL_REVISION_DS));
    const PACL source = dacl_of(sd.get());
    ASSERT_NE(source, nullptr);
    for (DWORD i = 0; i < source->AceCount; ++i) {
        void* ace = nullptr;
        ASSERT_TRUE(::GetAce(source, i, &ace));
        ASSERT_TRUE(::AddAce(acl, ACL_REVISION_DS, MAXDWORD, ace,
                             static_cast<ACE_HEADER*>(ace)->AceSize));
    }
    // An alarm entry (type 3) has no letters; an identifier of revision 2 has no text.
    const std::vector<BYTE> world{1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    add_raw_ace(acl, 3, 0, 0x1, world);
    std::vector<BYTE> bad_revision = world;
    bad_revision[0] = 2;
    add_raw_ace(acl, 0, 0, 0x1, bad_revision);
    // An object entry: its identifier lies behind the flags word (object type present)
    // and the type's GUID.
    std::vector<BYTE> object_part(4 + 16 + world.size(), 0xAB);
    const DWORD object_flags = ACE_OBJECT_TYPE_PRESENT;
    std::memcpy(object_part.data(), &object_flags, sizeof object_flags);
    std::memcpy(object_part.data() + 20, world.data(), world.size());
    add_raw_ace(acl, ACCESS_ALLOWED_OBJECT_ACE_TYPE, CONTAINER_INHERIT_ACE, 0x3, object_part);

    const std::wstring entries = L"(A;OICI;0x1f01ff;;;S-1-1-0)(D;NPIOID;0x20000;;;S-1-5-32-544)";
    const std::wstring audit = L"(AU;;0x100001;;;S-1-5-18)(OA;CI;0x3;;;S-1-1-0)";
    EXPECT_EQ(app_container_descriptor_text(*acl, shared_object_kind::mutex),
              L"D:P(A;;0x1f001f;;;AC)" + entries + L"(A;;0x1f001f;;;S-1-5-5-0-4242)" + audit);
    EXPECT_EQ(app_container_descriptor_text(*acl, shared_object_kind::section),
              L"D:P(A;;0xf001f;;;AC)" + entries + L"(A;;0xf001f;;;S-1-5-5-0-4242)" + audit);
}

TEST(ObjectNaming, NamespaceOnlyWhenEverythingAllowsIt) {
    struct row {
        bool use_namespace;
        std::uint32_t os_version;
        std::optional<std::uint32_t> ib_mode;
        bool namespace_opens;
        const wchar_t* expected;
        bool namespace_asked;
    };
    const row rows[] = {
        {true, 0x0A00, std::nullopt, true, L"VelmPrivateNamespace\\M", true},
        {true, 0x0602, 0u, true, L"VelmPrivateNamespace\\M", true},
        {true, 0x0A00, 1u, true, L"M", false},
        {true, 0x0A00, 7u, true, L"M", false},
        {true, 0x0601, std::nullopt, true, L"M", false},
        {false, 0x0A00, std::nullopt, true, L"M", false},
        {true, 0x0A00, std::nullopt, false, L"M", true},
    };
    for (const row& r : rows) {
        bool asked = false;
        const std::wstring name = object_name_from(
            L"M", r.use_namespace, r.os_version, namespace_mode_allows(r.ib_mode), [&] {
                asked = true;
                return r.namespace_opens;
            });
        EXPECT_EQ(name, r.expected) << r.os_version << ' ' << r.ib_mode.value_or(99);
        EXPECT_EQ(asked, r.namespace_asked) << r.os_version << ' ' << r.ib_mode.value_or(99);
    }
    // No process here creates the family's namespace (and this platform cannot open
    // private namespaces at all), so names stay plain.
    EXPECT_EQ(make_object_name(L"VELM19_DOWNLOAD_TOOL_MUTEX_NAME", true),
              L"VELM19_DOWNLOAD_TOOL_MUTEX_NAME");
    EXPECT_EQ(make_object_name(L"X", false), L"X");
}

TEST(LabellingMode, UserValueFirstAndZeroTurnsItOff) {
    EXPECT_FALSE(labelling_mode_on(0u, 1u));
    EXPECT_TRUE(labelling_mode_on(1u, 0u));
    EXPECT_TRUE(labelling_mode_on(5u, std::nullopt));
    EXPECT_FALSE(labelling_mode_on(std::nullopt, 0u));
    EXPECT_TRUE(labelling_mode_on(std::nullopt, std::nullopt));
    EXPECT_TRUE(labelling_enabled(0x0600, true));
    EXPECT_FALSE(labelling_enabled(0x0502, true));
    EXPECT_FALSE(labelling_enabled(0x0A00, false));
}

// A new mutex gets the grant for all application packages in front of its own entries and
// reports created with a clean last error; creating it again reports it as existing and
// changes nothing.
TEST(MutexObjects, OnlyANewMutexIsOpenedToRestrictedProcesses) {
    const wchar_t* name = L"VelmTest_SharedObjects_Mutex";
    const auto sd = descriptor(L"D:(A;;0x1f0001;;;WD)");
    SECURITY_ATTRIBUTES attributes{sizeof attributes, sd.get(), FALSE};
    HANDLE raw = nullptr;
    bool created = false;
    ::SetLastError(ERROR_INVALID_FUNCTION);
    ASSERT_TRUE(create_mutex_object(&attributes, false, name, true, raw, created));
    const velm::unique_handle first(raw);
    EXPECT_TRUE(created);
    EXPECT_EQ(::GetLastError(), 0u);
    const std::wstring granted = dacl_text(first.get());
    EXPECT_EQ(granted, L"D:(A;;0x1f001f;;;AC)(A;;0x1f0001;;;WD)");

    // The existing mutex keeps its list even though the second creator brings another.
    const velm::unique_handle reopened(::OpenMutexW(WRITE_DAC | READ_CONTROL, FALSE, name));
    ASSERT_TRUE(::SetSecurityInfo(reopened.get(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION,
                                  nullptr, nullptr, dacl_of(sd.get()), nullptr) == ERROR_SUCCESS);
    ASSERT_TRUE(create_mutex_object(&attributes, false, name, true, raw, created));
    const velm::unique_handle second(raw);
    EXPECT_FALSE(created);
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(dacl_text(second.get()), L"D:(A;;0x1f0001;;;WD)");

    HANDLE opened = nullptr;
    EXPECT_TRUE(open_mutex_object(SYNCHRONIZE, false, name, true, opened));
    ::CloseHandle(opened);
    EXPECT_FALSE(open_mutex_object(SYNCHRONIZE, false, L"VelmTest_NoSuchMutex", false, opened));
    EXPECT_EQ(opened, nullptr);
}

// A named mapping receives the grant even when it exists already, and keeps the
// creation's last error.
TEST(MappingObjects, ExistingMappingIsOpenedToRestrictedProcessesToo) {
    const wchar_t* name = L"VelmTest_SharedObjects_Mapping";
    const auto sd = descriptor(L"D:(A;;0xf001f;;;WD)");
    SECURITY_ATTRIBUTES attributes{sizeof attributes, sd.get(), FALSE};
    const velm::unique_handle first(::CreateFileMappingW(INVALID_HANDLE_VALUE, &attributes,
                                                         PAGE_READWRITE, 0, 64, name));
    ASSERT_TRUE(first);
    const velm::unique_handle second(create_file_mapping_object(
        INVALID_HANDLE_VALUE, &attributes, PAGE_READWRITE, 0, 64, name, true));
    ASSERT_TRUE(second);
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // The platform writes the section's full access with its right letters.
    EXPECT_EQ(dacl_text(first.get()),
              L"D:(A;;CCDCLCSWRPSDRCWDWO;;;AC)(A;;CCDCLCSWRPSDRCWDWO;;;WD)");
    const velm::unique_handle unnamed(create_file_mapping_object(
        INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 64, nullptr, true));
    EXPECT_TRUE(unnamed);
}

}  // namespace
