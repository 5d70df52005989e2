// Preloaded into the Wine server, which opens, renames and removes files
// for every Windows program: makes the one step named fail as a full disk
// or a denied file does, so that a test can fail an installer at each of
// its steps.
//   PELLMORA_FAIL_CREATE  a file whose path matches this pattern (fnmatch)
//                         cannot be made
//   PELLMORA_FAIL_RENAME  a file whose path matches cannot be moved away
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/types.h>

static int matches(const char *variable, const char *path)
{
    const char *pattern = getenv(variable);
    return pattern != NULL && *pattern != '\0' && fnmatch(pattern, path, 0) == 0;
}

static int creates(const char *path, int flags)
{
    return (flags & O_CREAT) != 0 && matches("PELLMORA_FAIL_CREATE", path);
}

int open(const char *path, int flags, ...)
{
    static int (*real)(const char *, int, ...);
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = (flags & O_CREAT) != 0 ? va_arg(arguments, mode_t) : 0;
    va_end(arguments);
    if (creates(path, flags)) {
        errno = ENOSPC;
        return -1;
    }
    if (real == NULL)
        real = (int (*)(const char *, int, ...))dlsym(RTLD_NEXT, "open");
    return real(path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    static int (*real)(const char *, int, ...);
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = (flags & O_CREAT) != 0 ? va_arg(arguments, mode_t) : 0;
    va_end(arguments);
    if (creates(path, flags)) {
        errno = ENOSPC;
        return -1;
    }
    if (real == NULL)
        real = (int (*)(const char *, int, ...))dlsym(RTLD_NEXT, "open64");
    return real(path, flags, mode);
}

int openat(int dir, const char *path, int flags, ...)
{
    static int (*real)(int, const char *, int, ...);
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = (flags & O_CREAT) != 0 ? va_arg(arguments, mode_t) : 0;
    va_end(arguments);
    if (creates(path, flags)) {
        errno = ENOSPC;
        return -1;
    }
    if (real == NULL)
        real = (int (*)(int, const char *, int, ...))dlsym(RTLD_NEXT, "openat");
    return real(dir, path, flags, mode);
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    static int (*real)(int, const char *, int, const char *);
    if (matches("PELLMORA_FAIL_RENAME", from)) {
        errno = EACCES;
        return -1;
    }
    if (real == NULL)
        real = (int (*)(int, const char *, int, const char *))dlsym(RTLD_NEXT, "renameat");
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags)
{
    static int (*real)(int, const char *, int, const char *, unsigned int);
    if (matches("PELLMORA_FAIL_RENAME", from)) {
        errno = EACCES;
        return -1;
    }
    if (real == NULL)
        real = (int (*)(int, const char *, int, const char *, unsigned int))dlsym(RTLD_NEXT, "renameat2");
    return real(fromDir, from, toDir, to, flags);
}

int rename(const char *from, const char *to)
{
    static int (*real)(const char *, const char *);
    if (matches("PELLMORA_FAIL_RENAME", from)) {
        errno = EACCES;
        return -1;
    }
    if (real == NULL)
        real = (int (*)(const char *, const char *))dlsym(RTLD_NEXT, "rename");
    return real(from, to);
}
