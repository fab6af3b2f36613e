#include "texts.h"

#include "velm/text.h"

namespace velm_file_proxy::texts {

std::string cannot_delete() { return velm::narrow(L"ファイルを削除できません。", velm::cp_shift_jis); }

std::string unreachable() { return velm::narrow(L"ここには来ないはず。", velm::cp_shift_jis); }

std::string broker_not_started() {
    return velm::narrow(L"ファイルアクセス用ブローカープロセスのサーバーを生成できません。",
                        velm::cp_shift_jis);
}

}  // namespace velm_file_proxy::texts
