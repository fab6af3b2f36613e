// The installer executable: the application object with the two real roads.
#include "velmdlls_app.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    CVelmdllsApp app(Roads{RunInstallRoad, RunRemovalRoad});
    return app.Run();
}
