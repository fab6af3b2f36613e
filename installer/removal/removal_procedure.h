// Taking one installed dictionary product off the machine: the preconditions, each step,
// and the silent removal by product ID. No function here shows anything; the removal road
// and its dialog choose the messages.
#pragma once

#include "product_record.h"

#include "velm/paths/velm_file_path.h"

#include <cstdint>
#include <optional>
#include <string>

// Results of the silent removal, handed on unchanged as the run's result.
namespace removal_result {
inline constexpr int removed = 0;
inline constexpr int rights_missing = 1;
inline constexpr int on_memory_dictionary_in_use = 2;
inline constexpr int product_not_found = 3;  // also: empty ID, no records, unreadable records
inline constexpr int take_out_failed = 4;    // profiles, registrations or files
inline constexpr int online_update_failed = 5;  // removed, but still registered for updates
inline constexpr int record_not_deleted = 6;
inline constexpr int removal_tool_kept = 7;  // last record gone, uninstall entry not
}  // namespace removal_result

// The machine-wide records the removal edits may be changed by this process: VELM's key
// and the Uninstall key open for full access (or do not exist yet), and VELM's registered
// folder takes new files.
bool CheckRemovalRights();

// Whether the active profile of the VELM version in use (21 or later) keeps its
// dictionaries in memory: then their files cannot go while VELM runs. Every failure to
// find out answers false.
bool IsOnMemoryDictionaryInUse();

// Takes the product's dictionaries out of every profile of both hives and out of the
// machine-wide registrations, then deletes its files. Stops at the first failure; what was
// done before stays done.
bool RemoveProduct(const ProductRecord& record);

// Whether a DIC or DAR file's header asks to keep the file when its product goes (the flag
// word at 858 holds 1). A file that cannot be read is not kept.
bool IsKeptDictionaryFile(const velm::paths::VelmFilePath& path);

// Deletes every file of the product that is not marked to be kept, with the companion
// files of electronic and association dictionaries. A file already gone is no failure.
bool DeleteProductFiles(const ProductRecord& record);

// Asks the running input method to let go of its dictionaries. The answer is the runtime
// library's, 0 without it, 1 when no VELM is active; callers do not act on it.
int NotifyInputMethod();

// Removes the product's online-update registrations through the update library that the
// removal tool's uninstall entry points to. False for a record without registrations, when
// the library cannot be found or has no remove function.
bool UnregisterOnlineUpdate(const ProductRecord& record);

// Deletes the removal tool's uninstall entry and schedules its program, the update library
// beside it and its folder for deletion at the next restart. No entry: nothing to do.
bool UninstallRemovalTool();

// The whole removal of the product with that ID, as a removal_result code.
int RemoveProductSilently(const std::wstring& productId);
