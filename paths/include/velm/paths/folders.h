// Where VELM keeps its files: the folders its installations registered, the numbered
// folder types that stored records use to name a folder, and the resolution of a stored
// (type, relative path) pair to a full path.
#pragma once

#include "velm/paths/velm_file_path.h"

#include <cstddef>
#include <map>
#include <string>

namespace velm::paths {

// The folder of the running program, with a trailing backslash; empty when the program's
// file name cannot be obtained.
VelmFilePath program_folder();

// The folder registered under the name, unchanged and not tested for existence, placed in
// out; returns its length, 0 (and out empty) when there is none. "InfoOvuser" (any letter
// case) is the shared user-information folder under the common program files.
std::size_t find_registered_folder(const std::wstring& name, VelmFilePath& out);

// The folder under which the maker's programs are installed: the registered
// "BaseProgram" folder, else %PROGRAMFILES%\Orvane; empty when neither is a directory.
VelmFilePath base_program_folder();

// The folder type codes stored next to relative paths.
namespace folder_type {
inline constexpr int none = 0;               // the stored path is used unchanged
inline constexpr int user_data_root = 1;     // application data\Orvane\Velm34
inline constexpr int velm34_program = 2;     // registered VELM34
inline constexpr int user_dic = 3;           // application data\Orvane\VELM\DIC
inline constexpr int system_dic = 4;         // registered VelmDIC
inline constexpr int user_drt = 5;           // application data\Orvane\VELM\DRT
inline constexpr int system_drt = 6;         // registered VelmDRT
inline constexpr int user_dar = 7;           // application data\Orvane\VELM\DAR
inline constexpr int system_dar = 8;         // registered VelmDAR
inline constexpr int velm_base = 90;         // VELM's base folder
inline constexpr int velmce = 95;            // VELMCE folder
inline constexpr int atm = 97;               // ATM folder
inline constexpr int dds = 98;               // DDS folder
inline constexpr int velm34_program_alt = 99;  // registered VELM34, as type 2
}  // namespace folder_type

// The folder of a type, never ending with a backslash; empty for an unknown type or when
// the folder cannot be found. With create, the user folders (1, 3, 5, 7) are created
// when missing and must be directories in the end.
VelmFilePath folder_of_type(int type, bool create);

// Turns stored (relative path, folder type) pairs into full paths. Each type's folder is
// looked up once per resolver, on its first use; the create flag of that first use is
// the one that counts.
class location_resolver {
public:
    // Empty for an empty relative path or an unknown folder; the path itself for type 0
    // or when it is already absolute; otherwise folder\relative.
    VelmFilePath resolve(const VelmFilePath& relative, int type, bool create);

private:
    const VelmFilePath& folder(int type, bool create);

    std::map<int, VelmFilePath> folders_;
};

}  // namespace velm::paths
