// A stand-in for a program that is not Pellmora's, put where an installer
// or uninstaller might run it: run, it leaves a mark beside itself (its own
// path with .ran added) and ends with exit code 0, as a program that claims
// to have done the work.
#include <windows.h>

#include <string>

int main()
{
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    path += L".ran";
    const HANDLE mark = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (mark != INVALID_HANDLE_VALUE)
        CloseHandle(mark);
    return 0;
}
