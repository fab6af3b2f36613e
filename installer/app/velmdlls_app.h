// The installer's application object: the whole run happens in InitInstance, and the
// run's result becomes the process exit code through ExitInstance.
#pragma once

#include "roads.h"

#include "velm/ui/win_app.h"

#include <optional>
#include <string>
#include <vector>

class CVelmdllsApp : public velm::ui::CWinApp {
public:
    // `arguments` replaces the process's argument vector (argv[0] first) when given.
    explicit CVelmdllsApp(const Roads& roads,
                          std::optional<std::vector<std::wstring>> arguments = std::nullopt,
                          HINSTANCE resources = nullptr);

    BOOL InitInstance() override;
    int ExitInstance() override;

private:
    void RunGuarded();
    int RunWithArguments();

    Roads roads_;
    std::optional<std::vector<std::wstring>> arguments_;
    HINSTANCE resources_;
};

// The process-wide exit code: 0 until a run stores its result.
int& StoredExitCode();

// Refuses to start while another installer, removal run or download tool runs, and
// otherwise creates this installer's instance mutex. Shows the refusal itself; returns
// true when the run may go on.
class CVelmMutexW;
bool EnterSingleInstance(CVelmMutexW& instanceMutex);
