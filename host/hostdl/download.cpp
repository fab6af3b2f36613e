// Download of the stand-in: it installs nothing and answers what the test set
// ("Download", 1 when unset).
#include "received_request.h"

#include "velm/host/standin_record.h"

namespace velmdl_standin {

int32_t perform_download(const received_request&) {
    return static_cast<int32_t>(velm::host::answer_dword(L"velmdl", L"Download").value_or(1));
}

}  // namespace velmdl_standin
