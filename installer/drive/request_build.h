// The steps of the install request build. They share one loaded setup description and
// the host libraries that answer which dictionary formats a version accepts; both live
// only as long as the build.
#pragma once

#include "host_library.h"
#include "setting_element.h"
#include "setting_item.h"
#include "setting_parser.h"

#include <memory>
#include <string>
#include <vector>

class CPropertyListW;

using ItemList = std::vector<std::unique_ptr<CItem>>;

struct RequestBuild {
    // Declared first so that it is destroyed last: the parser's acceptance questions
    // may still reach a loaded host library until the parser is gone.
    HostLibraryList hosts;
    CSettingParser parser;
};

// Whether the requested version names one version rather than "newest" or "ask".
bool IsSpecificVersion(int requested);

// The section's dictionary folder with a trailing backslash: its own first non-empty
// "Folder", else the first global one, else the program folder. False when the value is
// 260 characters or longer (message 6) or cannot be resolved (no message).
bool GetSectionFolder(const RequestBuild& build, const CElement& section, std::wstring& folder);

// Every dictionary file of the sections the request looks at must exist (message 14 with
// the name as written; message 9 when a section's folder cannot be formed).
bool CheckDictionaryFiles(RequestBuild& build, int requested);

// Whether the version is installed and accepts every SetDic and SetAbbDic file of the
// section.
bool IsSectionUsable(RequestBuild& build, int version, const CElement& section);

// The versions, ascending, under which some section of the package can be installed.
void CollectAcceptableVersions(RequestBuild& build, int requested, std::vector<int>& versions);

// Fills the request for the chosen version: the global items, then the first section
// that applies to it.
bool FillRequest(RequestBuild& build, int version, CPropertyListW& request);

// Applies one list of items (the global items or one section's); in each key only the
// first item that is taken counts.
bool ApplyItems(RequestBuild& build, int version, const ItemList& items, CPropertyListW& request);

// Probes the dictionary items of one list in file order and adds those the version
// accepts to the request. `folder` ends with a backslash. False after recording message
// 15 (an electronic dictionary with an invalid value) or 1 (memory).
bool RunDictionaryPass(RequestBuild& build, const ItemList& items, const std::wstring& folder,
                       int version, CPropertyListW& request);

// What only versions 21 and later ask for: product ID and name and common-format
// dictionaries with uninstall information, and the online-update setting file with the
// update-registration library next to the program.
bool CheckNewerVersionRequirements(CPropertyListW& request);
