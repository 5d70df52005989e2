// Runs a command line as a deployment tool runs an installer or the
// registered uninstall command, CreateProcess without a program name, waits
// for the process to end and prints the exit code Windows keeps for it. The
// Windows tests read a program's exit code from here, not from the status
// a Linux shell sees for it under Wine: the Wine server ends with SIGKILL
// (status 137) a process that has not gone half a second after its last
// thread ended, as on a machine under load, whichever exit code it set.
//   launch.exe "COMMAND LINE"
#include <windows.h>

#include <shellapi.h>

#include <cstdio>

int main()
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc != 2) {
        std::fputs("usage: launch.exe \"COMMAND LINE\"\n", stderr);
        return 2;
    }
    STARTUPINFOW startup{};
    startup.cb = static_cast<DWORD>(sizeof startup);
    PROCESS_INFORMATION process{};
    // argv[1] is writable, as CreateProcessW wants its command line.
    if (!CreateProcessW(nullptr, argv[1], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "launch.exe: cannot start %ls: error %lu\n", argv[1], GetLastError());
        return 1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    std::printf("%lu\n", code);
    std::fflush(stdout);
    return 0;
}
