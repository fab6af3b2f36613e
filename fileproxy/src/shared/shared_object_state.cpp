/*
 * Holds process-wide answers about shared named objects, each computed once: the OS version,
 * whether low-integrity labelling is on, whether the machine's mode allows the private namespace,
 * and the namespace itself. Version and modes sit in atomics, so two threads may both compute on
 * first use and store the same answer. The namespace is opened by the first call of
 * private_namespace_open and closed at process exit.
 */
#include "shared_object_state.h"

#include "velm/file_proxy/shared_objects.h"
#include "velm/registry.h"
#include "velm/registry_keys.h"
#include "velm/unique_resource.h"

#include <windows.h>

#include <atomic>
#include <optional>
#include <vector>

namespace velm_file_proxy::detail {
namespace {

// Marks a mode as not yet read; once read, a mode is stored as 0 or 1.
constexpr int not_computed = -1;

// Null when the VELM 34 key cannot be opened under that hive; otherwise whatever read_dword gives
// for the value.
std::optional<std::uint32_t> velm34_dword(HKEY hive, const wchar_t* name) {
    const velm::opened_key key = velm::open_key(hive, velm::registry_keys::velm34, KEY_READ);
    if (!key.opened()) {
        return std::nullopt;
    }
    return velm::read_dword(key.get(), name);
}

// The user's identifier from the process token, copied out of the token's buffer.
std::optional<std::vector<BYTE>> current_user_sid() {
    velm::unique_handle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.put())) {
        return std::nullopt;
    }
    // This first call only asks for the size and fails by design, so its result is ignored and a
    // zero size is the failure test.
    DWORD size = 0;
    ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    if (size == 0) {
        return std::nullopt;
    }
    std::vector<BYTE> buffer(size);
    if (!::GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) {
        return std::nullopt;
    }
    // The identifier points into buffer, so its bytes are copied out before buffer goes away.
    const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    const DWORD length = ::GetLengthSid(sid);
    const auto* bytes = static_cast<const BYTE*>(sid);
    return std::vector<BYTE>(bytes, bytes + length);
}

// The namespace and its boundary stay for the life of the process; the namespace is
// closed with the destroy flag at the end, as its creator expects of every opener.
class private_namespace {
public:
    private_namespace() { open(); }
    private_namespace(const private_namespace&) = delete;
    private_namespace& operator=(const private_namespace&) = delete;
    ~private_namespace() {
        if (namespace_ != nullptr) {
            ::ClosePrivateNamespace(namespace_, PRIVATE_NAMESPACE_FLAG_DESTROY);
        }
        if (boundary_ != nullptr) {
            ::DeleteBoundaryDescriptor(boundary_);
        }
    }
    bool is_open() const { return open_; }

private:
    // Builds a boundary with the all-packages identifier and the user's own, then opens the
    // namespace under it; any failure before the open leaves open_ false and releases the
    // boundary.
    void open() {
        const std::optional<std::vector<BYTE>> user = current_user_sid();
        if (!user) {
            return;
        }
        boundary_ = ::CreateBoundaryDescriptorW(boundary_name, 0);
        if (boundary_ == nullptr) {
            return;
        }
        BYTE packages[SECURITY_MAX_SID_SIZE];
        DWORD packages_size = sizeof packages;
        // A copy, because the adding call wants a writable pointer and user is const.
        std::vector<BYTE> user_sid = *user;
        if (!::CreateWellKnownSid(WinBuiltinAnyPackageSid, nullptr, packages, &packages_size) ||
            !::AddSIDToBoundaryDescriptor(&boundary_, packages) ||
            !::AddSIDToBoundaryDescriptor(&boundary_, user_sid.data())) {
            ::DeleteBoundaryDescriptor(boundary_);
            boundary_ = nullptr;
            return;
        }
        // Only opened here, never created.
        namespace_ = ::OpenPrivateNamespaceW(boundary_, private_namespace_name);
        // Error 52 means the namespace is there under our boundary already.
        open_ = namespace_ != nullptr || ::GetLastError() == ERROR_DUP_NAME;
    }

    HANDLE boundary_ = nullptr;
    HANDLE namespace_ = nullptr;
    bool open_ = false;
};

}  // namespace

// Packs major and minor as major*256+minor, so 6.1 gives 1537. A failed query returns 0 without
// caching it, and 0 is also the not-yet-known mark, so the next call asks again.
std::uint32_t label_os_version() {
    static std::atomic<std::uint32_t> cached{0};
    if (const std::uint32_t known = cached.load(); known != 0) {
        return known;
    }
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!::GetVersionExW(&info)) {
        return 0;
    }
    const std::uint32_t version = info.dwMajorVersion * 256 + info.dwMinorVersion;
    cached.store(version);
    return version;
}

// The user's value wins over the machine's, and with neither, labelling is on. The registry is
// read once, and the version test is repeated on each call over the cached version.
bool low_integrity_labelling_enabled() {
    static std::atomic<int> mode{not_computed};
    if (mode.load() == not_computed) {
        mode.store(labelling_mode_on(velm34_dword(HKEY_CURRENT_USER,
                                                  velm::registry_values::lil_object_mode),
                                     velm34_dword(HKEY_LOCAL_MACHINE,
                                                  velm::registry_values::lil_object_mode))
                       ? 1
                       : 0);
    }
    return labelling_enabled(label_os_version(), mode.load() == 1);
}

// A missing machine key gives false and is not cached, so the key is read again next time; a key
// without an ib_mode value allows the namespace.
bool namespace_mode_allows_now() {
    static std::atomic<int> mode{not_computed};
    if (const int known = mode.load(); known != not_computed) {
        return known == 1;
    }
    const velm::opened_key key =
        velm::open_key(HKEY_LOCAL_MACHINE, velm::registry_keys::velm34, KEY_READ);
    if (!key.opened()) {
        return false;
    }
    const bool allows =
        namespace_mode_allows(velm::read_dword(key.get(), velm::registry_values::ib_mode));
    mode.store(allows ? 1 : 0);
    return allows;
}

// Constructed once by the first caller; the destructor at process exit closes the namespace with
// the destroy flag.
bool private_namespace_open() {
    static const private_namespace instance;
    return instance.is_open();
}

}  // namespace velm_file_proxy::detail
