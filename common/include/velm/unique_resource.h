// One family of owners for Win32 handles, keys, modules, mappings and COM pointers.
// Each kind is a traits type that knows its value type, what "empty" is for it and how
// to release it; the holder itself is the same for all of them.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <type_traits>
#include <utility>

namespace velm {

template <typename Traits>
class unique_resource {
public:
    using value_type = typename Traits::value_type;

    unique_resource() noexcept = default;
    explicit unique_resource(value_type value) noexcept : value_(value) {}
    unique_resource(const unique_resource&) = delete;
    unique_resource& operator=(const unique_resource&) = delete;
    unique_resource(unique_resource&& other) noexcept : value_(other.release()) {}
    unique_resource& operator=(unique_resource&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }
    ~unique_resource() { reset(); }

    value_type get() const noexcept { return value_; }
    // Member access for holders of pointers to objects (COM interfaces).
    value_type operator->() const noexcept
        requires(std::is_pointer_v<value_type> && !std::is_void_v<std::remove_pointer_t<value_type>>)
    {
        return value_;
    }
    explicit operator bool() const noexcept { return value_ != Traits::empty(); }

    // Releases what is held and takes the new value.
    void reset(value_type value = Traits::empty()) noexcept {
        if (value_ != Traits::empty()) {
            Traits::close(value_);
        }
        value_ = value;
    }
    // Gives up ownership without releasing.
    value_type release() noexcept { return std::exchange(value_, Traits::empty()); }
    // For out-parameters of API calls: releases what is held, then lends the slot.
    value_type* put() noexcept {
        reset();
        return &value_;
    }

private:
    value_type value_ = Traits::empty();
};

struct handle_traits {  // kernel objects whose "none" is NULL: mutexes, processes, threads, mappings
    using value_type = HANDLE;
    static value_type empty() noexcept { return nullptr; }
    static void close(value_type v) noexcept { ::CloseHandle(v); }
};
struct file_handle_traits {  // CreateFileW answers INVALID_HANDLE_VALUE for "none"
    using value_type = HANDLE;
    static value_type empty() noexcept { return INVALID_HANDLE_VALUE; }
    static void close(value_type v) noexcept { ::CloseHandle(v); }
};
struct find_handle_traits {
    using value_type = HANDLE;
    static value_type empty() noexcept { return INVALID_HANDLE_VALUE; }
    static void close(value_type v) noexcept { ::FindClose(v); }
};
struct reg_key_traits {
    using value_type = HKEY;
    static value_type empty() noexcept { return nullptr; }
    static void close(value_type v) noexcept { ::RegCloseKey(v); }
};
struct module_traits {
    using value_type = HMODULE;
    static value_type empty() noexcept { return nullptr; }
    static void close(value_type v) noexcept { ::FreeLibrary(v); }
};
struct mapped_view_traits {
    using value_type = void*;
    static value_type empty() noexcept { return nullptr; }
    static void close(value_type v) noexcept { ::UnmapViewOfFile(v); }
};
struct global_memory_traits {
    using value_type = HGLOBAL;
    static value_type empty() noexcept { return nullptr; }
    static void close(value_type v) noexcept { ::GlobalFree(v); }
};
struct local_memory_traits {  // blocks the platform allocates for us with LocalAlloc
    using value_type = HLOCAL;
    static value_type empty() noexcept { return nullptr; }
    static void close(value_type v) noexcept { ::LocalFree(v); }
};
struct icon_traits {
    using value_type = HICON;
    static value_type empty() noexcept { return nullptr; }
    static void close(value_type v) noexcept { ::DestroyIcon(v); }
};
struct window_traits {
    using value_type = HWND;
    static value_type empty() noexcept { return nullptr; }
    static void close(value_type v) noexcept { ::DestroyWindow(v); }
};
template <typename Interface>
struct com_traits {
    using value_type = Interface*;
    static value_type empty() noexcept { return nullptr; }
    static void close(value_type v) noexcept { v->Release(); }
};

using unique_handle = unique_resource<handle_traits>;
using unique_file = unique_resource<file_handle_traits>;
using unique_find = unique_resource<find_handle_traits>;
using unique_key = unique_resource<reg_key_traits>;
using unique_module = unique_resource<module_traits>;
using unique_view = unique_resource<mapped_view_traits>;
using unique_hglobal = unique_resource<global_memory_traits>;
using unique_local = unique_resource<local_memory_traits>;
using unique_icon = unique_resource<icon_traits>;
using unique_window = unique_resource<window_traits>;
template <typename Interface>
using com_ptr = unique_resource<com_traits<Interface>>;

// COM initialised for the lifetime of the object; uninitialised only if it succeeded.
class com_apartment {
public:
    com_apartment() noexcept : hr_(::CoInitialize(nullptr)) {}
    com_apartment(const com_apartment&) = delete;
    com_apartment& operator=(const com_apartment&) = delete;
    ~com_apartment() {
        if (SUCCEEDED(hr_)) {
            ::CoUninitialize();
        }
    }
    bool ok() const noexcept { return SUCCEEDED(hr_); }
    HRESULT result() const noexcept { return hr_; }

private:
    HRESULT hr_;
};

}  // namespace velm
