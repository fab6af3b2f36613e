// The dictionary entries of an install request: what the host installer library is given
// for each dictionary file named by the setup description.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Which setup description key an entry came from.
namespace dic_list_kind {
inline constexpr int32_t none = -1;
inline constexpr int32_t set_dic = 0;
inline constexpr int32_t set_abb_dic = 2;
inline constexpr int32_t set_acs_dic = 3;
inline constexpr int32_t set_drt_dic = 4;
inline constexpr int32_t set_exm_dic = 5;
}  // namespace dic_list_kind

class CDicDataW {
public:
    // A file name as written in the setup description, relative to the source folder.
    static constexpr std::size_t kMaxFileNameChars = 260;

    CDicDataW() = default;
    CDicDataW(const CDicDataW&) = default;
    CDicDataW& operator=(const CDicDataW&) = default;
    virtual ~CDicDataW() = default;

    // Replaces every field of this entry with the source's. False when the source has no
    // file name, one that is too long, or no title, or when memory runs out; the fields
    // copied before the failure stay.
    bool CopyFrom(const CDicDataW& source) noexcept;

    std::optional<std::wstring> fileName;
    std::optional<std::wstring> title;
    int32_t listKind = dic_list_kind::none;
    int32_t isCommonFormat = 0;
};

// A SetDic entry: it names the dictionary set it goes into.
class CConvertDicDataW : public CDicDataW {
public:
    int32_t dicSetNumber = -1;  // -1: none given
};

// A SetDrtDic entry.
class CElectronicDicDataW : public CDicDataW {
public:
    int32_t drtValue = -1;  // 0, 1 or -1 once read from the file
};
