// The binary interface of MIRSEL.DLL as its callers see it: the two result records and the
// four exports. Callers load the library at run time and bind the exports by their plain
// names; nothing allocated inside the library crosses this boundary, the records come back
// by value and every text stays owned by the caller.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Result of a registration in UTF-16. The layout is fixed byte for byte: callers built
// with other compilers read it at these offsets.
typedef struct ravisk_result_w {
    unsigned char succeeded;      // 1 when a registration was written, else 0
    wchar_t association[256];     // not necessarily NUL-terminated
    int32_t association_length;   // valid characters of association
    wchar_t message[256];         // error text of a failure
    int32_t message_length;       // valid characters of message
    int32_t error_code;           // 0 to 4 on failure
} ravisk_result_w;

// The same result in the ANSI code page; lengths count bytes.
typedef struct ravisk_result_a {
    unsigned char succeeded;
    char association[256];
    int32_t association_length;
    char message[256];
    int32_t message_length;
    int32_t error_code;
} ravisk_result_a;

// Registers the product described by a setting file for the caller's VELM version. The wide
// path is read up to its terminating NUL, whatever length is given; the ANSI path up to its
// first NUL within the given number of bytes.
typedef ravisk_result_w(__cdecl* add_ravisk_infoW_fn)(const wchar_t* setting_file, int length,
                                                       int32_t velm_version);
typedef ravisk_result_a(__cdecl* add_ravisk_info_fn)(const char* setting_file, int length,
                                                      int32_t velm_version);
// Removes the registration an association text names; reports nothing.
typedef void(__cdecl* remove_ravisk_infoW_fn)(const wchar_t* association, int length);
typedef void(__cdecl* remove_ravisk_info_fn)(const char* association, int length);

#ifdef __cplusplus
}  // extern "C"

// The offsets are the contract; a change of packing or field type must not go unnoticed.
static_assert(sizeof(wchar_t) == 2);
static_assert(sizeof(ravisk_result_w) == 1040);
static_assert(offsetof(ravisk_result_w, succeeded) == 0);
static_assert(offsetof(ravisk_result_w, association) == 2);
static_assert(offsetof(ravisk_result_w, association_length) == 516);
static_assert(offsetof(ravisk_result_w, message) == 520);
static_assert(offsetof(ravisk_result_w, message_length) == 1032);
static_assert(offsetof(ravisk_result_w, error_code) == 1036);

static_assert(sizeof(ravisk_result_a) == 528);
static_assert(offsetof(ravisk_result_a, succeeded) == 0);
static_assert(offsetof(ravisk_result_a, association) == 1);
static_assert(offsetof(ravisk_result_a, association_length) == 260);
static_assert(offsetof(ravisk_result_a, message) == 264);
static_assert(offsetof(ravisk_result_a, message_length) == 520);
static_assert(offsetof(ravisk_result_a, error_code) == 524);
#endif
