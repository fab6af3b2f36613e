// Runs the removal road's dialog branch in a process that carries no dialog templates, so
// the removal dialog cannot be created. Exit code: the road's result times 100 plus the
// code of the last message recorded (99 when none was).
#include "message_list.h"
#include "removal_dialog_road.h"

int main() {
    const int result = RunRemovalDialog();
    const auto last = GetRecordedMessage(kLastRecord);
    return result * 100 + (last ? last->code : 99);
}
