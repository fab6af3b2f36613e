#include "dic_probes.h"

#include "velm/common_file_header/common_accessor.h"
#include "velm/common_file_header/inner_accessor.h"

namespace {

// DAR files only, checked for their file id, header identifier and user flag.
constexpr std::uint32_t kDarKindMask = 8;
constexpr std::uint32_t kDarCheckMask = 25;

// Read-only: probing never changes a package's file. The accessor closes the file when it
// goes.
std::unique_ptr<velm::common_file_header::common_accessor_base> OpenDar(const std::wstring& path) {
    return velm::common_file_header::open_header(path, false, kDarKindMask, kDarCheckMask);
}

}  // namespace

unsigned CDarComs::GetFormatCode() {
    const auto accessor = OpenDar(FilePath());
    if (!accessor) {
        return 0;
    }
    return accessor->get_inner_accessor().get_type_version().value_or(0);
}

std::optional<std::wstring> CDarComs::GetTitle() {
    const auto accessor = OpenDar(FilePath());
    if (!accessor) {
        return std::nullopt;
    }
    const auto title = accessor->get_title();
    if (!title) {
        return std::nullopt;
    }
    title_.clear();
    if (title->size() <= kMaxTitleChars) {
        title_ = *title;
    }
    return title_;
}
