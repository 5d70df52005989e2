// Runs a command line as a deployment tool runs an installer or the
// registered uninstall command, CreateProcess without a program name, waits
// for the process to end and prints the exit code Windows keeps for it. The
// Windows tests read a program's exit code from here, not from the status
// a Linux shell sees for it under Wine: the Wine server ends with SIGKILL
// (status 137) a process that has not gone half a second after its last
// thread ended, as on a machine under load, whichever exit code it set.
//   launch.exe "COMMAND LINE"
//   launch.exe --exit-code-file FILE PROGRAM [ARGUMENT...]
// The second form, CTest's through wine.sh, runs PROGRAM with the rest of
// this command line as it stands and with this process's standard streams,
// and writes the exit code to FILE.
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The command line after its first `count` arguments, as it stands.
std::wstring_view after(std::wstring_view line, int count)
{
    const auto skipBlanks = [&line] { line.remove_prefix(std::min(line.find_first_not_of(L" \t"), line.size())); };
    for (int argument = 0; argument < count; ++argument) {
        skipBlanks();
        bool quoted = false;
        std::size_t end = 0;
        for (; end < line.size() && (quoted || (line[end] != L' ' && line[end] != L'\t')); ++end) {
            if (line[end] == L'"')
                quoted = !quoted;
        }
        line.remove_prefix(end);
    }
    skipBlanks();
    return line;
}

// Runs the command line to its end, with this process's standard streams
// if `inherit`; its exit code, or none when it cannot start.
std::optional<DWORD> run(wchar_t *command, bool inherit)
{
    STARTUPINFOW startup{};
    startup.cb = static_cast<DWORD>(sizeof startup);
    if (inherit) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    }
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, inherit, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "launch.exe: cannot start %ls: error %lu\n", command, GetLastError());
        return std::nullopt;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    return code;
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv != nullptr && argc == 2) {
        // argv[1] is writable, as CreateProcessW wants its command line.
        const std::optional<DWORD> code = run(argv[1], false);
        if (!code)
            return 1;
        std::printf("%lu\n", *code);
        std::fflush(stdout);
        return 0;
    }
    if (argv != nullptr && argc > 3 && std::wstring_view(argv[1]) == L"--exit-code-file") {
        std::wstring command(after(GetCommandLineW(), 3));
        const std::optional<DWORD> code = run(command.data(), true);
        FILE *file = _wfopen(argv[2], L"w");
        if (!code || file == nullptr)
            return 1;
        std::fprintf(file, "%lu\n", *code);
        return std::fclose(file) == 0 ? 0 : 1;
    }
    std::fputs("usage: launch.exe \"COMMAND LINE\"\n"
               "       launch.exe --exit-code-file FILE PROGRAM [ARGUMENT...]\n",
               stderr);
    return 2;
}
